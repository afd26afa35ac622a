/*
 * Builds the shared widget rows of the file editor dialogs and ties them to a TFileEditorForm: a
 * top row with the file's name and load and new-database buttons, a search row, and a bottom row
 * of record buttons with status and position labels. AddFileRows and AddRecordRow keep the widgets
 * the form needs later and connect the buttons to its handlers, so both must run before
 * StoreSettings, ShowChanged, ShowSaved, Status or Position. The form reads the file it opens and
 * the word-start choice from its settings section and writes them back in StoreSettings.
 */
#include "platform/qt/editor_file_rows.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <filesystem>
#include <initializer_list>

#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/settings_store.h"

namespace kvx {

QString NoEditorFileText() { return Tr("Keine Datei geladen", "No file"); }

// The widgets get no parent here; they are owned by whatever widget `layout` belongs to. The file
// label and the search field take the spare width (stretch 1).
TEditorFileRows AddEditorFileRows(QBoxLayout* layout, const QString& loadCaption, const QString& wordStartCaption) {
  TEditorFileRows rows;
  auto* top = new QHBoxLayout;
  rows.FileLabel = new QLabel(NoEditorFileText());
  rows.FileLabel->setObjectName(QStringLiteral("LabelFile"));
  rows.Load = new QPushButton(loadCaption);
  rows.Load->setObjectName(QStringLiteral("Button1"));
  rows.NewFile = new QPushButton(Tr("Neue Datenbank", "New database"));
  rows.NewFile->setObjectName(QStringLiteral("Button50"));
  top->addWidget(rows.FileLabel, 1);
  top->addWidget(rows.Load);
  top->addWidget(rows.NewFile);
  layout->addLayout(top);

  auto* searchRow = new QHBoxLayout;
  auto* searchLabel = new QLabel(Tr("s&uchen nach:", "find:"));
  rows.Search = new QLineEdit;
  rows.Search->setObjectName(QStringLiteral("Edit1"));
  searchLabel->setBuddy(rows.Search);
  rows.WordStart = new QCheckBox(wordStartCaption);
  rows.WordStart->setObjectName(QStringLiteral("wortanfang"));
  searchRow->addWidget(searchLabel);
  searchRow->addWidget(rows.Search, 1);
  searchRow->addWidget(rows.WordStart);
  layout->addLayout(searchRow);
  return rows;
}

TEditorRecordRow AddEditorRecordRow(QBoxLayout* layout, const char* deleteEnglish, const QString& finishCaption) {
  TEditorRecordRow row;
  auto* bottom = new QHBoxLayout;
  row.Undo = new QPushButton(Tr("&Rückgängig", "&Undo"));
  row.Undo->setObjectName(QStringLiteral("Button4"));
  // Stays disabled until ShowChanged reports a first change.
  row.Undo->setEnabled(false);
  row.Delete = new QPushButton(Tr("Datensatz &löschen", deleteEnglish));
  row.Delete->setObjectName(QStringLiteral("Button2"));
  row.New = new QPushButton(Tr("Datensatz &neu", "&New"));
  row.New->setObjectName(QStringLiteral("Button3"));
  row.Finish = new QPushButton(finishCaption);
  row.Finish->setObjectName(QStringLiteral("BitBtn1"));
  row.Status = new QLabel;
  row.Status->setObjectName(QStringLiteral("Label6"));
  row.Position = new QLabel;
  row.Position->setObjectName(QStringLiteral("Label13"));
  for (QWidget* w : std::initializer_list<QWidget*>{row.Undo, row.Delete, row.New, row.Status, row.Position}) {
    bottom->addWidget(w);
  }
  // The stretch pushes Finish to the right edge, apart from the record buttons.
  bottom->addStretch(1);
  bottom->addWidget(row.Finish);
  layout->addLayout(bottom);
  return row;
}

TFileEditorForm::TFileEditorForm(const char* section, const std::string& dataFolder, QWidget* owner)
    : QDialog(owner), section_(section), dataFolder_(dataFolder) {
  // The file editors are the file tools'.
  SetHelpSection(this, "file-tools");
}

void TFileEditorForm::AddFileRows(QBoxLayout* layout, const QString& loadCaption, const QString& wordStartCaption) {
  const TEditorFileRows rows = AddEditorFileRows(layout, loadCaption, wordStartCaption);
  fileLabel_ = rows.FileLabel;
  search_ = rows.Search;
  wordStart_ = rows.WordStart;
  // textEdited fires only on the user's typing, not when the text is set in code, so filling the
  // field does not start a search.
  connect(rows.Load, &QPushButton::clicked, this, [this] { LoadClick(); });
  connect(rows.NewFile, &QPushButton::clicked, this, [this] { NewFileClick(); });
  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { Search(text); });
  // With no stored choice, word-start search is on.
  wordStart_->setChecked(CurrentSettingsStore().ReadBool(section_, "Wortanf").value_or(true));
}

// Finish is returned unconnected: the caller decides what finishing does.
QPushButton* TFileEditorForm::AddRecordRow(QBoxLayout* layout, const char* deleteEnglish,
                                           const QString& finishCaption) {
  const TEditorRecordRow bottom = AddEditorRecordRow(layout, deleteEnglish, finishCaption);
  undo_ = bottom.Undo;
  status_ = bottom.Status;
  position_ = bottom.Position;
  connect(undo_, &QPushButton::clicked, this, [this] { UndoClick(); });
  connect(bottom.Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(bottom.New, &QPushButton::clicked, this, [this] { NewClick(); });
  return bottom.Finish;
}

// Tries three files in turn: the one stored under "File" (else the default in the data folder),
// then one the user picks with the offered file as start, then the offered file itself, created
// first if it is missing. If creating fails, nothing is loaded. Paths are built by plain
// concatenation, with no separator added.
void TFileEditorForm::OpenRegisteredOrOffered(const char* defaultFile, const char* offeredFile) {
  const std::string registered =
      CurrentSettingsStore().ReadString(section_, "File").value_or(dataFolder_ + defaultFile);
  if (IsFile(registered)) {
    LoadFile(registered);
    return;
  }
  const std::string offered = dataFolder_ + offeredFile;
  if (const std::optional<std::string> chosen = AskFileToOpen(offered)) {
    LoadFile(*chosen);
    return;
  }
  // Reached only when the user cancels the choice.
  if (!IsFile(offered) && !CreateEditorFile(offered)) return;
  LoadFile(offered);
}

QString TFileEditorForm::Status() const { return status_->text(); }
QString TFileEditorForm::Position() const { return position_->text(); }

void TFileEditorForm::ShowChanged() {
  status_->setText(Tr("Geändert", "Changed"));
  status_->setStyleSheet(QStringLiteral("color: red"));
  undo_->setEnabled(true);
}

// Undo keeps its state; only the status text and its red colour are reset.
void TFileEditorForm::ShowSaved() {
  status_->setText(Tr("Gespeichert", "Saved"));
  status_->setStyleSheet(QString());
}

// The error_code overload reports a failure as false instead of throwing; a folder or an empty
// path is no file.
bool TFileEditorForm::IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void TFileEditorForm::StoreSettings() {
  SettingsStore& store = CurrentSettingsStore();
  const std::string fileName = EditedFileName();
  // A path that is not an existing file leaves the stored file as it was, so the next opening
  // still finds the last good one.
  if (IsFile(fileName)) store.WriteString(section_, "File", fileName);
  store.WriteBool(section_, "Wortanf", wordStart_->isChecked());
}

}  // namespace kvx
