/*
 * Runs a modal editor for a CSV database of places, each with a name, longitude, latitude,
 * postcode, time zone and extra minutes. Picking a record in the combo box makes the model load it
 * into its working copy (Working, WorkingName), and ShowRecord copies that into the edit widgets.
 * While ShowRecord runs it sets showing_, so the widgets' own change signals are ignored. When the
 * user leaves a field, CoordinateLeft, TextLeft or SpinLeft compares the field with the working
 * copy. Only on a real difference does WriteBack store the model, rebuild the combo and redisplay.
 * EditLocationFile hands the form to whatever driver SetLocationEditorDriver installed last.
 */
#include "setup/ui/location_editor_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/name_tables.h"
#include "platform/file_dialog.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/qt/language_text.h"
#include "setup/ui/location_dialog.h"
#include "setup/ui/place_fields.h"

namespace kvx {

namespace {

constexpr const char* kSection = "OrteEdit";

// Holds the hook in a function-local static, so it exists before its first use.
// SetLocationEditorDriver overwrites it, and every later EditLocationFile passes the form to it;
// if nothing was set, the empty function is passed as is.
std::function<void(Tcsved&)>& Driver() {
  static std::function<void(Tcsved&)> driver;
  return driver;
}

// Used both to display a stored coordinate and to compare it with edited text, so that text left
// exactly as shown counts as unchanged.
QString PackedText(double x) { return QString::fromStdString(LocationCoordinateText(x)); }

// NewFileClick reuses this request for its save dialog and only replaces the title.
FileDialogRequest OpenRequest(const std::string& start) {
  FileDialogRequest request;
  request.title = ByLanguage("Datei mit geogr. Koordinaten öffnen", "Open file with geogr. coordinates");
  request.filters = {ByLanguage("Geogr. Koordinaten (*.csv)", "Locations (*.csv)")};
  request.start = start;
  request.defaultExtension = "csv";
  return request;
}

}  // namespace

void SetLocationEditorDriver(std::function<void(Tcsved&)> driver) { Driver() = std::move(driver); }

Tcsved::Tcsved(const std::string& dataFolder, QWidget* owner) : TFileEditorForm(kSection, dataFolder, owner) {
  setObjectName(QStringLiteral("csved"));
  setModal(true);
  setWindowTitle(Tr("Datenbank mit geogr. Positionen bearbeiten", "Edit database with geographic locations"));
  auto* layout = new QVBoxLayout(this);

  AddFileRows(layout, Tr("Datenbank &laden", "&Load database"),
              Tr("nur nach &Wortanfang", "Only by the beginning of the &words"));

  combo_ = new TLocationCombo(model_.List);
  combo_->setObjectName(QStringLiteral("Orttabelle1"));
  // Selection changes made by ReloadCombo or ShowRecord arrive while showing_ is set and are
  // ignored. A user's pick loads the selected record into the working copy, turns undo off and
  // redisplays.
  connect(combo_, &QComboBox::currentIndexChanged, this, [this](int) {
    if (showing_) return;
    model_.ShowSelected();
    undo_->setEnabled(false);
    ShowRecord();
  });
  layout->addWidget(combo_);

  auto* group = new QGroupBox(Tr("Ort", "Location"));
  group->setObjectName(QStringLiteral("GroupBox1"));
  auto* grid = new QGridLayout(group);
  auto addRow = [grid](int row, QLabel* label, QWidget* edit, QWidget* note) {
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    if (note != nullptr) grid->addWidget(note, row, 2);
  };
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("Edit2"));
  longitude_ = new QLineEdit;
  longitude_->setObjectName(QStringLiteral("Edit3"));
  latitude_ = new QLineEdit;
  latitude_->setObjectName(QStringLiteral("Edit4"));
  postcode_ = new QLineEdit;
  postcode_->setObjectName(QStringLiteral("Label16"));
  zone_ = new QSpinBox;
  zone_->setObjectName(QStringLiteral("EditZeitzone"));
  zone_->setRange(-12, 12);
  zoneName_ = new QLabel;
  zoneName_->setObjectName(QStringLiteral("LabelZoneName"));
  extra_ = new QSpinBox;
  extra_->setObjectName(QStringLiteral("SpinEdit1"));
  extra_->setRange(-720, 720);
  addRow(0, new QLabel(Tr("&Name:", "&Name:")), name_, nullptr);
  addRow(1, new QLabel(Tr("Geogr. Län&ge:", "Geogr. lon&gitude:")), longitude_,
         new QLabel(Tr("(g,mmss östlich: negativ)", "(d,mmss east: negative)")));
  addRow(2, new QLabel(Tr("Geogr. &Breite:", "Geogr. l&atitude:")), latitude_, new QLabel(Tr("(g,mmss)", "(d,mmss)")));
  addRow(3, new QLabel(Tr("&Postleitzahl:", "&Postcode:")), postcode_, nullptr);
  addRow(4, new QLabel(Tr("&Zeitzone:", "Time &zone:")), zone_, zoneName_);
  addRow(5, new QLabel(Tr("Zusätzliche &Minuten:", "Extra &minutes:")), extra_, nullptr);
  layout->addWidget(group);

  // textEdited fires only for the user's typing, not for setText, so these only mark the form
  // changed; nothing is stored until the field is left.
  for (QLineEdit* e : {name_, longitude_, latitude_, postcode_})
    connect(e, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
  connect(name_, &QLineEdit::editingFinished, this, [this] { TextLeft(); });
  connect(postcode_, &QLineEdit::editingFinished, this, [this] { TextLeft(); });
  connect(longitude_, &QLineEdit::editingFinished, this, [this] { CoordinateLeft(false); });
  connect(latitude_, &QLineEdit::editingFinished, this, [this] { CoordinateLeft(true); });
  for (QSpinBox* s : {zone_, extra_}) {
    // valueChanged also fires for ShowRecord's setValue calls, hence the showing_ guard. The zone
    // label follows both spin boxes live, while storing waits for SpinLeft.
    connect(s, &QSpinBox::valueChanged, this, [this] {
      if (showing_) return;
      MarkChanged();
      zoneName_->setText(ZoneLabel(zone_->value(), extra_->value()));
    });
    connect(s, &QSpinBox::editingFinished, this, [this] { SpinLeft(); });
  }

  QPushButton* finish = AddRecordRow(layout, "&Delete", QStringLiteral("OK"));
  // The button returned by AddRecordRow closes the dialog through accept.
  connect(finish, &QPushButton::clicked, this, &QDialog::accept);
}

Tcsved::~Tcsved() = default;

void Tcsved::OpenStartFile() {
  // A missing offered file is created with one place.
  OpenRegisteredOrOffered("/orte.csv", "/Locations.csv");
}

std::optional<std::string> Tcsved::AskFileToOpen(const std::string& start) {
  return AskOpenFileName(OpenRequest(start));
}

// A failed load still rebuilds the combo and redisplays: with no selected item, ShowRecord blanks
// and locks every field. The label then shows the no-file text. The search box and status are
// cleared either way.
bool Tcsved::LoadFile(const std::string& fileName) {
  const bool loaded = model_.Load(fileName);
  fileLabel_->setText(loaded ? QString::fromStdString(fileName) : NoEditorFileText());
  ReloadCombo();
  search_->clear();
  undo_->setEnabled(false);
  ShowRecord();
  status_->clear();
  return loaded;
}

// showing_ stays set for the whole body, so none of the setText and setValue signals below reach
// MarkChanged or any store. For example, item index 2 of 10 shows as "3/10"; index -1 shows an
// empty position and blank fields.
void Tcsved::ShowRecord() {
  showing_ = true;
  const int at = model_.List.ItemIndex();
  const bool any = at >= 0;
  combo_->ShowCurrent();
  position_->setText(any ? QStringLiteral("%1/%2").arg(at + 1).arg(model_.List.Count()) : QString());
  name_->setText(any ? QString::fromStdString(model_.WorkingName) : QString());
  longitude_->setText(any ? PackedText(model_.Working.Longitude) : QString());
  latitude_->setText(any ? PackedText(model_.Working.Latitude) : QString());
  postcode_->setText(any ? QString::fromStdString(model_.Working.Postcode) : QString());
  zone_->setValue(any ? model_.Working.Zone : 0);
  zoneName_->setText(any ? ZoneLabel(model_.Working.Zone, model_.Working.ExtraMinutes) : QString());
  extra_->setValue(any ? model_.Working.ExtraMinutes : 0);
  // The fields are locked for a read-only model or when no record is selected, so the leave
  // handlers' early returns are backed up in the UI.
  const bool locked = model_.ReadOnly || !any;
  for (QLineEdit* e : {name_, longitude_, latitude_, postcode_}) e->setReadOnly(locked);
  zone_->setReadOnly(locked);
  extra_->setReadOnly(locked);
  showing_ = false;
}

void Tcsved::MarkChanged() {
  // Marks nothing while displaying, without a selected record, or for a read-only model.
  if (showing_ || model_.List.ItemIndex() < 0 || model_.ReadOnly) return;
  ShowChanged();
}

// Checks latitude against 90 and longitude against 180. An accepted new value is stored and
// written back. An accepted equal value only rewrites the text in its standard form. A refused
// value beeps, shows a message, restores the stored text and returns focus to the field. Any other
// state silently restores the stored text.
void Tcsved::CoordinateLeft(bool isLatitude) {
  if (showing_ || model_.List.ItemIndex() < 0 || model_.ReadOnly) return;
  QLineEdit* edit = isLatitude ? latitude_ : longitude_;
  double& stored = isLatitude ? model_.Working.Latitude : model_.Working.Longitude;
  // A text left as it was shown stores nothing.
  if (edit->text() == PackedText(stored)) return;
  double packed = 0;
  const TFieldState state = CheckLocationCoordinate(edit->text().toStdString(), isLatitude ? 90.0 : 180.0, packed);
  if (state == TFieldState::Accepted) {
    if (packed != stored) {
      stored = packed;
      WriteBack();
    } else {
      // Rewritten under showing_ so that this setText is not taken as an edit.
      showing_ = true;
      edit->setText(PackedText(stored));
      showing_ = false;
    }
    return;
  }
  if (state == TFieldState::Refused) {
    QApplication::beep();
    if (isLatitude) {
      ShowMessage("Geogr. Breite: muß >=-90 und <=+90 sein!", "Geogr. latitude: must be >=-90 and <=+90!",
                  MessageIcon::Error, MessageButtons::Ok,
                  ByLanguage("Fehler bei Eingabe der geogr. Breite", "Error while entering geogr. latitude"));
    } else {
      ShowMessage("Geogr. Länge: muß >=-180 und <=+180 sein!", "Geogr. longitude: must be >=-180 and <=+180!",
                  MessageIcon::Error, MessageButtons::Ok,
                  ByLanguage("Fehler bei Eingabe der geogr. Länge", "Error while entering geogr. longitude"));
    }
  }
  // Every outcome other than Accepted ends here, putting back the last stored value.
  showing_ = true;
  edit->setText(PackedText(stored));
  showing_ = false;
  if (state == TFieldState::Refused) edit->setFocus();
}

// Name and postcode go through EditorName with limits of 255 and 64. They are compared as a pair,
// so a change to either one writes both.
void Tcsved::TextLeft() {
  if (showing_ || model_.List.ItemIndex() < 0 || model_.ReadOnly) return;
  const std::string name = EditorName(name_->text().toStdString(), 255);
  const std::string postcode = EditorName(postcode_->text().toStdString(), 64);
  if (name == model_.WorkingName && postcode == model_.Working.Postcode) return;
  model_.WorkingName = name;
  model_.Working.Postcode = postcode;
  WriteBack();
}

void Tcsved::SpinLeft() {
  if (showing_ || model_.List.ItemIndex() < 0 || model_.ReadOnly) return;
  // Writes back only if zone or extra minutes differ from the working copy; both are then stored
  // together.
  if (zone_->value() == model_.Working.Zone && extra_->value() == model_.Working.ExtraMinutes) return;
  model_.Working.Zone = zone_->value();
  model_.Working.ExtraMinutes = extra_->value();
  WriteBack();
}

// Guarded by showing_ so that index changes during the rebuild do not reload the record through
// the combo handler.
void Tcsved::ReloadCombo() {
  showing_ = true;
  combo_->Reload();
  showing_ = false;
}

// The combo is rebuilt after every store because the stored record's text may have changed. The
// display is refreshed even when Store fails; only the saved notice depends on success.
void Tcsved::WriteBack() {
  const bool saved = model_.Store();
  ReloadCombo();
  ShowRecord();
  if (saved) ShowSaved();
}

void Tcsved::UndoClick() {
  undo_->setEnabled(false);
  // Undo is switched off before the model's undo; the saved notice appears only if the undo
  // reports success.
  if (model_.Undo()) ShowSaved();
  ReloadCombo();
  ShowRecord();
}

void Tcsved::DeleteClick() {
  model_.DeleteSelected();
  ShowChangedList();
}

void Tcsved::NewClick() {
  model_.NewRecord();
  ShowChangedList();
}

// Shared by delete and new. Both change the list itself, so the combo is rebuilt before the record
// is shown.
void Tcsved::ShowChangedList() {
  ReloadCombo();
  undo_->setEnabled(false);
  ShowRecord();
}

void Tcsved::NewFileClick() {
  FileDialogRequest request = OpenRequest(dataFolder_);
  request.title = ByLanguage("Datenbank mit geogr. Koordinaten anlegen", "Create database with georg. locations");
  const auto chosen = AskSaveFileName(request);
  // A cancelled save dialog does nothing. The new file is loaded only if CreateEditorFile
  // succeeds.
  if (!chosen) return;
  if (CreateEditorFile(*chosen)) LoadFile(*chosen);
}

void Tcsved::LoadClick() {
  // The open dialog starts at the current file, or at the data folder if no file is loaded.
  if (const auto chosen = AskFileToOpen(model_.FileName.empty() ? dataFolder_ : model_.FileName)) LoadFile(*chosen);
}

void Tcsved::Search(const QString& text) {
  if (model_.List.Count() == 0) return;
  // Leaving the word-start box unchecked makes the search match anywhere. The displayed record
  // changes only when suchen reports a hit.
  model_.List.SetSearchAnywhere(!wordStart_->isChecked());
  if (model_.List.suchen(text.toStdString())) {
    model_.ShowSelected();
    undo_->setEnabled(false);
    ShowRecord();
  }
}

void EditLocationFile(const std::string& dataFolder, QWidget* owner) {
  // The form lives on the stack for exactly the length of the driver run.
  Tcsved form(dataFolder, owner);
  RunFileEditor(form, Driver());
}

}  // namespace kvx
