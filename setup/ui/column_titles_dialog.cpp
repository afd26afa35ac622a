/*
 * Dialog for the default column titles and widths of new ephemeris tables; it works on copies of
 * the record and the width table, which the caller receives only on OK. A list of quantity names
 * selects a slot, and the heading field and width box edit that slot. A one-row table below shows
 * every slot's title at its width, and it can itself be edited or resized. The filling_ flag marks
 * updates made by the code, so the signals they raise do not write back as edits. Blue text marks
 * a value equal to its default.
 */
#include "setup/ui/column_titles_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/quantity_headings.h"
#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"

namespace kvx {

namespace {

constexpr int kSlotCount = static_cast<int>(kColumnTitleCount);

void SetBlue(QWidget* widget, bool blue) { widget->setStyleSheet(blue ? "color: blue;" : "color: black;"); }

}  // namespace

TSpaltenueberschriften::TSpaltenueberschriften(const TTableConfigRecord& record, const TColumnWidths& widths,
                                               QWidget* owner)
    : QDialog(owner), record_(record), widths_(widths), defaults_(DefaultColumnWidths()) {
  SetHelpSection(this, "menu-settings");
  setWindowTitle(
      Tr("Vorgabe für Spaltenüberschriften und -breiten festlegen", "Defaults for column headers and widths"));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  auto* left = new QVBoxLayout;
  list_ = NewNamed<QListWidget>("list", this);
  // Slot 0 has no list row: row r shows slot r + 1, and names_ keeps the same order for the
  // search.
  for (int slot = 1; slot < kSlotCount; ++slot) {
    names_.push_back(QuantityName(slot));
    list_->addItem(QString::fromStdString(names_.back()));
  }
  left->addWidget(list_);
  auto* findRow = new QHBoxLayout;
  auto* findLabel = new QLabel(Tr("S&uchen nach", "&Find"), this);
  findRow->addWidget(findLabel);
  find_ = NewNamed<QLineEdit>("find", this);
  findLabel->setBuddy(find_);
  findRow->addWidget(find_);
  left->addLayout(findRow);
  beginningOnly_ =
      NewNamed<QCheckBox>("beginningOnly", Tr("Nur nach Wortanfang", "Only by the beginning of the words"), this);
  left->addWidget(beginningOnly_);
  top->addLayout(left, 2);

  auto* right = new QGridLayout;
  auto* headingLabel = new QLabel(Tr("&Spaltenüberschrift in neu erzeugten Ephemeridentabellen:",
                                     "U&se this header when creating new ephemeris tables:"),
                                  this);
  right->addWidget(headingLabel, 0, 0, 1, 2);
  heading_ = new QLineEdit(this);
  headingLabel->setBuddy(heading_);
  heading_->setObjectName("heading");
  // Limits typed titles to kColumnTitleLength characters, the room a title has in the record.
  heading_->setMaxLength(static_cast<int>(kColumnTitleLength));
  right->addWidget(heading_, 1, 0, 1, 2);
  right->addWidget(
      NamedButton(this, Tr("&Standard für diese Größe verwenden", "Use default for this header"), "defaultHeading"), 2,
      0);
  right->addWidget(
      NamedButton(this, Tr("S&tandard für alle Größen verwenden", "Use default for all headers"), "defaultHeadings"), 2,
      1);
  auto* widthLabel = new QLabel(Tr("&Vorgabe für Spaltenbreite:", "Default column width:"), this);
  right->addWidget(widthLabel, 3, 0);
  width_ = new QSpinBox(this);
  widthLabel->setBuddy(width_);
  width_->setObjectName("width");
  width_->setRange(0, kMaxColumnWidth);
  right->addWidget(width_, 3, 1);
  right->addWidget(
      NamedButton(this, Tr("Sta&ndard für diese Größe verwenden", "Use default width for this header"), "defaultWidth"),
      4, 0);
  right->addWidget(NamedButton(this, Tr("Standard für alle Gr&ößen verwenden", "Use default width for all headers"),
                               "defaultWidths"),
                   4, 1);
  right->setRowStretch(5, 1);
  top->addLayout(right, 3);
  layout->addLayout(top);

  // One row with a column for each slot, including slot 0, which only this grid shows.
  grid_ = NewNamed<QTableWidget>("grid", 1, kSlotCount, this);
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->hide();
  grid_->setMinimumHeight(70);
  layout->addWidget(grid_);

  layout->addLayout(MakeOkCancelRow(this, "ok", "cancel", Tr("&Abbrechen", "&Cancel")).Row);

  connect(list_, &QListWidget::currentRowChanged, this, [this] { ShowSlot(); });
  connect(grid_, &QTableWidget::currentCellChanged, this, [this](int, int column) {
    // Column 0 has no list row, so selecting it leaves the list selection as it is.
    if (!filling_ && column >= 1) list_->setCurrentRow(column - 1);
  });
  // A grid edit goes into record_ at once; an edit in column 0 changes slot 0, and the current
  // list slot is then shown again.
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (filling_) return;
    const int slot = item->column();
    record_.ColumnTitles[slot] = CutColumnTitle(item->text().toStdString());
    if (slot >= 1) list_->setCurrentRow(slot - 1);
    ShowSlot();
  });
  // Dragging a column edge sets that slot's width, capped at kMaxColumnWidth; setColumnWidth in
  // RefreshGrid fires this signal too, and filling_ suppresses it there.
  connect(grid_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
    if (filling_) return;
    widths_[column] = std::min(size, kMaxColumnWidth);
    if (column == CurrentSlot()) ShowSlot();
  });
  // textEdited fires only when the user types, so ShowSlot's setText needs no guard here; the grid
  // is rebuilt to show the new title.
  connect(heading_, &QLineEdit::textEdited, this, [this](const QString& text) {
    record_.ColumnTitles[CurrentSlot()] = CutColumnTitle(text.toStdString());
    Recolour();
    RefreshGrid();
  });
  connect(width_, &QSpinBox::valueChanged, this, [this](int value) {
    if (filling_) return;
    widths_[CurrentSlot()] = value;
    Recolour();
    RefreshGrid();
  });
  connect(Child("defaultHeading"), &QPushButton::clicked, this, [this] {
    // QuantityHeadingTable holds the default titles, the same table Recolour compares against.
    record_.ColumnTitles[CurrentSlot()] = QuantityHeadingTable[CurrentSlot()];
    ChooseSlot(CurrentSlot());
  });
  connect(Child("defaultHeadings"), &QPushButton::clicked, this, [this] {
    for (int s = 0; s < kSlotCount; ++s) record_.ColumnTitles[s] = QuantityHeadingTable[s];
    ChooseSlot(CurrentSlot());
  });
  connect(Child("defaultWidth"), &QPushButton::clicked, this, [this] {
    widths_[CurrentSlot()] = defaults_[CurrentSlot()];
    ChooseSlot(CurrentSlot());
  });
  connect(Child("defaultWidths"), &QPushButton::clicked, this, [this] {
    // defaults_ was taken once, at construction.
    widths_ = defaults_;
    ChooseSlot(CurrentSlot());
  });
  connect(find_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // names_ is in list order, so the index returned is a list row.
    list_->setCurrentRow(FindColumnEntry(names_, text.toStdString(), beginningOnly_->isChecked()));
  });

  // The grid items must exist before the first selection, because ShowSlot scrolls to the item of
  // the selected slot; setCurrentRow(0) then shows slot 1 through currentRowChanged.
  RefreshGrid();
  list_->setCurrentRow(0);
  resize(820, 460);
}

// Looks up a button by the object name it was given when it was made.
QPushButton* TSpaltenueberschriften::Child(const char* name) { return findChild<QPushButton*>(name); }

int TSpaltenueberschriften::CurrentSlot() const {
  const int row = list_->currentRow();
  // With no selection, slot 1 is used, so the edit handlers always index a valid slot; row 4 gives
  // slot 5.
  return row < 0 ? 1 : row + 1;
}

// Rebuilds the grid first so that changed titles and widths appear, then reselects and reloads the
// fields; ShowSlot is called directly because setting the same row again emits no signal.
void TSpaltenueberschriften::ChooseSlot(int slot) {
  RefreshGrid();
  list_->setCurrentRow(slot - 1);
  ShowSlot();
}

void TSpaltenueberschriften::ShowSlot() {
  const int slot = CurrentSlot();
  // Set while the fields are filled, so width_'s valueChanged does not store the shown value back
  // as an edit.
  filling_ = true;
  heading_->setText(QString::fromStdString(record_.ColumnTitles[slot]));
  width_->setValue(widths_[slot]);
  filling_ = false;
  Recolour();
  if (QTableWidgetItem* item = grid_->item(0, slot)) grid_->scrollToItem(item);
}

void TSpaltenueberschriften::Recolour() {
  const int slot = CurrentSlot();
  SetBlue(heading_, record_.ColumnTitles[slot] == QuantityHeadingTable[slot]);
  SetBlue(width_, widths_[slot] == defaults_[slot]);
}

// Items are created on the first pass and reused after that; filling_ keeps itemChanged and
// sectionResized from treating these updates as user edits.
void TSpaltenueberschriften::RefreshGrid() {
  filling_ = true;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    grid_->setColumnWidth(slot, widths_[slot]);
    QTableWidgetItem* item = grid_->item(0, slot);
    if (item == nullptr) {
      item = new QTableWidgetItem;
      grid_->setItem(0, slot, item);
    }
    item->setText(QString::fromStdString(record_.ColumnTitles[slot]));
  }
  filling_ = false;
}

int ShowColumnTitlesDialog(TTableConfigRecord& record, TColumnWidths& widths, QWidget* owner) {
  TSpaltenueberschriften dialog(record, widths, owner);
  // On cancel, 2 is returned and nothing is handed back; on OK the edited copies replace the
  // caller's and 1 is returned.
  if (dialog.exec() != QDialog::Accepted) return 2;
  record = dialog.Record();
  widths = dialog.Widths();
  return 1;
}

}  // namespace kvx
