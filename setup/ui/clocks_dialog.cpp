/*
 * Dialog that edits a caller's clock list in place: each add, remove or clear changes the list at
 * once, and Refill rebuilds the view from it. The host supplies the start record and the place
 * editor used to add a clock. It also supplies the clock-bar flag and the callback that the check
 * box drives. ShowClocksDialog runs the dialog modally and then saves the list, whichever way the
 * dialog was closed.
 */
#include "setup/ui/clocks_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"

namespace kvx {

Tweltzt::Tweltzt(TClockList& clocks, TClocksDialogHost& host, QWidget* owner)
    : QDialog(owner), clocks_(clocks), host_(host) {
  SetHelpSection(this, "menu-settings");
  setWindowTitle(Tr("Uhren hinzufügen/entfernen", "Add/remove clocks"));
  auto* layout = new QHBoxLayout(this);
  list_ = NewNamed<QListWidget>("list", this);
  layout->addWidget(list_, 1);
  auto* buttons = new QVBoxLayout;
  auto* add = NamedButton(this, Tr("&Hinzufügen", "&Add"), "add");
  // Without a place editor there is no way to make a new record, so Add stays disabled.
  add->setEnabled(static_cast<bool>(host_.EditPlace));
  auto* remove = NamedButton(this, Tr("&Entfernen", "&Remove"), "remove");
  auto* clear = NamedButton(this, Tr("A&lles löschen", "C&lear all"), "clear");
  auto* ok = NamedButton(this, Tr("OK", "OK"), "ok");
  ok->setDefault(true);
  showClocks_ = NewNamed<QCheckBox>("showClocks", Tr("&Uhren zeigen", "&Show clocks"), this);
  showClocks_->setChecked(host_.ClockBarShown);
  for (QWidget* w : std::initializer_list<QWidget*>{add, remove, clear, showClocks_}) buttons->addWidget(w);
  buttons->addStretch();
  buttons->addWidget(ok);
  layout->addLayout(buttons);

  connect(add, &QPushButton::clicked, this, &Tweltzt::Add);
  connect(remove, &QPushButton::clicked, this, &Tweltzt::RemoveSelected);
  connect(list_, &QListWidget::itemDoubleClicked, this, &Tweltzt::RemoveSelected);
  connect(clear, &QPushButton::clicked, this, [this] {
    // With nothing to clear, the needless rebuild is skipped.
    if (clocks_.empty()) return;
    clocks_.clear();
    Refill();
  });
  // Takes effect immediately, in the host flag and through the callback when one is set; closing
  // the dialog does not undo it.
  connect(showClocks_, &QCheckBox::toggled, this, [this](bool on) {
    host_.ClockBarShown = on;
    if (host_.ShowClockBar) host_.ShowClockBar(on);
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  Refill();
}

void Tweltzt::Refill() {
  list_->clear();
  // Rows are added in list order, so row n of the view is clocks_[n], which RemoveSelected relies
  // on.
  for (const tdatumortobjekt& clock : clocks_) list_->addItem(QString::fromStdString(clock.Text()));
}

void Tweltzt::Add() {
  // Starts from a copy of the host's start record; a cancelled edit leaves the list unchanged.
  TObserverRecord record = host_.StartRecord;
  if (!host_.EditPlace || !host_.EditPlace(record)) return;
  // The same local time at the new place.
  LocalTimeToUT(record);
  UTToLocalTime(record);
  // An unusable record is dropped without a message.
  if (!IsUsableClockRecord(record)) return;
  clocks_.emplace_back(record);
  Refill();
}

void Tweltzt::RemoveSelected() {
  const int row = list_->currentRow();
  // The row is -1 when nothing is selected; the size check also guards against a view that is out
  // of step with clocks_.
  if (row < 0 || row >= static_cast<int>(clocks_.size())) return;
  clocks_.erase(clocks_.begin() + row);
  Refill();
}

int ShowClocksDialog(TClockList& clocks, const std::string& dataFolder, TClocksDialogHost& host, QWidget* owner) {
  Tweltzt dialog(clocks, host, owner);
  // 1 for OK, 2 for any other close, such as Escape or the title-bar button.
  const int result = dialog.exec() == QDialog::Accepted ? 1 : 2;
  // Saved in both cases, because edits already went into `clocks` while the dialog was open.
  SaveClocksFile(dataFolder + "/" + kClocksFileName, clocks);
  return result;
}

}  // namespace kvx
