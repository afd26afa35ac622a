/*
 * Shows a dialog that picks a contiguous block of entries from a list of names and returns it as
 * zero-based first and last indices. The list and the From/To spin boxes (one-based) mirror each
 * other: spin changes select the rows in between, and a click in the list moves the spins to the
 * first and last selected rows. The updating_ flag stops intermediate spin changes from
 * reselecting while several values are set in a row. A search field can jump to one entry.
 * SelectFileRecordRange runs the dialog modally and converts the result.
 */
#include "app/ui/range_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

#include "app/ui/app_dialog_builders.h"
#include "core/element_file_ranges.h"
#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "setup/ui/edit_controls.h"

namespace kvx {

TSlectNDlg::TSlectNDlg(const std::vector<std::string>& names, std::int32_t first, std::int32_t last, QWidget* parent)
    : QDialog(parent) {
  setObjectName("SlectNDlg");
  setWindowTitle(Tr("Dateibereich wählen", "Select range in file"));
  auto* grid = new QGridLayout(this);
  list_ = NewNamed<QListWidget>("ListBox1", this);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  for (const std::string& n : names) list_->addItem(QString::fromStdString(n));
  const int count = static_cast<int>(names.size());
  auto* fromLabel = new QLabel(Tr("Von", "From"), this);
  auto* toLabel = new QLabel(Tr("Bis", "To"), this);
  from_ = NewNamed<QSpinBox>("SpinEdit1", this);
  to_ = NewNamed<QSpinBox>("SpinEdit2", this);
  // From <= To <= count: the last entry may start a range too.
  from_->setRange(1, std::max(1, count));
  to_->setRange(1, std::max(1, count));
  auto* findLabel = new QLabel(Tr("&Suchen", "&Find"), this);
  search_ = NewNamed<QLineEdit>("Edit1", this);
  findLabel->setBuddy(search_);
  immediate_ = NewNamed<QCheckBox>("CheckBox1", Tr("So&fort suchen", "S&earch immediately"), this);
  search_button_ = NewNamed<QPushButton>("Button1", Tr("S&uchen", "F&ind"), this);
  status_ = NewNamed<QLabel>("Label3", this);
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(Tr("Abbrechen", "Cancel"), this);
  grid->addWidget(list_, 0, 0, 6, 1);
  grid->addWidget(fromLabel, 0, 1);
  grid->addWidget(from_, 0, 2);
  grid->addWidget(toLabel, 1, 1);
  grid->addWidget(to_, 1, 2);
  grid->addWidget(findLabel, 2, 1);
  grid->addWidget(search_, 2, 2);
  grid->addWidget(immediate_, 3, 1, 1, 2);
  grid->addWidget(search_button_, 4, 1);
  grid->addWidget(status_, 4, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 6, 0, 1, 3);

  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(from_, &QSpinBox::valueChanged, this, [this](int v) { FromChanged(v); });
  connect(to_, &QSpinBox::valueChanged, this, [this](int v) { ToChanged(v); });
  connect(list_, &QListWidget::itemClicked, this, [this] { ListClicked(); });
  connect(search_button_, &QPushButton::clicked, this, [this] { Search(); });
  // With immediate search on, every keystroke searches; the toggle handler below disables the
  // button while this is the case.
  connect(search_, &QLineEdit::textChanged, this, [this] {
    if (immediate_->isChecked()) Search();
  });
  connect(immediate_, &QCheckBox::toggled, this, [this](bool on) { search_button_->setEnabled(!on); });

  // The entries the stored range stands for; the whole list when it
  // stands for none.
  const TClampedRange shown = ClampFileRange(TFileRange{first, last}, count);
  if (shown.Empty) {
    SetRange(1, std::max(1, count));
  } else {
    // ClampFileRange works in zero-based entries, the spin boxes in one-based ones, hence the +1.
    SetRange(shown.First + 1, shown.Last + 1);
  }
}

void TSlectNDlg::SetRange(int from, int to) {
  // To is raised to its maximum first so that From can take any value without FromChanged pulling
  // it back down to To. Example: From=3, To=3, SetRange(5,7): without this step From=5 would be
  // clamped to 3.
  updating_ = true;
  to_->setValue(to_->maximum());
  from_->setValue(from);
  updating_ = false;
  // Setting To with updating_ cleared lets ToChanged raise it to From if it is smaller, and lets
  // it reselect.
  to_->setValue(to);
  // Called explicitly because valueChanged is not emitted when To already had this value, and then
  // nothing would reselect.
  Reselect();
}

void TSlectNDlg::FromChanged(int value) {
  // Setting From back to To emits valueChanged again, so the clamped value does the row and
  // selection work; the return skips the rejected value.
  if (value > to_->value()) {
    from_->setValue(to_->value());
    return;
  }
  // NoUpdate moves the current row without touching the selection, which Reselect manages.
  list_->setCurrentRow(value - 1, QItemSelectionModel::NoUpdate);
  if (!updating_) Reselect();
}

void TSlectNDlg::ToChanged(int value) {
  if (value < from_->value()) {
    to_->setValue(from_->value());
    return;
  }
  list_->setCurrentRow(value - 1, QItemSelectionModel::NoUpdate);
  if (!updating_) Reselect();
}

void TSlectNDlg::Reselect() {
  const int from = from_->value() - 1;
  const int to = to_->value() - 1;
  // Selects exactly the rows between the spins, inclusive. Example: From=2, To=4 selects rows 1, 2
  // and 3.
  for (int i = 0; i < list_->count(); ++i) list_->item(i)->setSelected(i >= from && i <= to);
}

void TSlectNDlg::ListClicked() {
  // Gaps in an extended selection are ignored: only the first and last selected rows count.
  int first = -1;
  int last = -1;
  for (int i = 0; i < list_->count(); ++i) {
    if (!list_->item(i)->isSelected()) continue;
    if (first < 0) first = i;
    last = i;
  }
  // With no row selected the spins keep their values.
  if (first < 0) return;
  updating_ = true;
  // From drops to 1 first so To can be set to any row without ToChanged raising it, then From
  // comes last and is never above To. With updating_ set, the list keeps the user's own selection.
  from_->setValue(1);
  to_->setValue(last + 1);
  from_->setValue(first + 1);
  updating_ = false;
}

void TSlectNDlg::Search() {
  int index = -1;
  QString found;
  // Only a successful find with a valid index collapses the range to that single entry.
  if (FindInListControl(search_->text(), *list_, index, found, status_) && index >= 0) SetRange(index + 1, index + 1);
}

bool SelectFileRecordRange(std::int32_t& first, std::int32_t& last, const std::vector<std::string>& names,
                           const char* helpSection, QWidget* parent) {
  // An empty list returns false without showing the dialog, leaving first and last untouched.
  if (names.empty()) return false;
  TSlectNDlg dialog(names, first, last, parent);
  SetHelpSection(&dialog, helpSection);
  if (dialog.exec() != QDialog::Accepted) return false;
  // On cancel first and last stay as passed in; on OK they are the spins converted back to
  // zero-based.
  first = dialog.FromBox()->value() - 1;
  last = dialog.ToBox()->value() - 1;
  return true;
}

}  // namespace kvx
