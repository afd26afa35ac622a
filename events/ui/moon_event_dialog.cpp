/*
 * Builds a modal picker with two radio groups: the moons listed for a planet code and four moon
 * event kinds. SelectMoonAndEvent is the entry point. It converts the caller's 1-based moon number
 * to a 0-based button index, runs the dialog, and on acceptance writes back a 1-based moon and a
 * 0-based event. The dialog runs through a process-wide driver callable when one is set with
 * SetMoonEventDialogDriver, and through exec() otherwise. The driver's integer result then stands
 * in for the modal loop's result.
 */
#include "events/ui/moon_event_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "events/moon_phenomena.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

namespace {

// A function-local static, so one driver exists per process and is created on first use. It stays
// empty, so exec() is used, until SetMoonEventDialogDriver assigns one.
TMoonEventDialogDriver& Driver() {
  static TMoonEventDialogDriver driver;
  return driver;
}

}  // namespace

TMond_Ereignis::TMond_Ereignis(std::uint8_t planetCode, std::int32_t moonIndex, std::int32_t eventIndex, QWidget* owner)
    : QDialog(owner) {
  SetHelpContext(this, kHelpTopicMoonEvent);
  setObjectName("Mond_Ereignis");
  setWindowTitle(Tr("Mond und Ereignis wählen", "Select moon and event"));
  const bool english = LanguageEnglish != 0;
  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;

  auto* moonBox = new QGroupBox(Tr("&Mond", "&Moon"), this);
  moonBox->setObjectName("RadioGroup1");
  auto* moonLayout = new QVBoxLayout(moonBox);
  moons_ = new QButtonGroup(this);
  // Codes above 2 fall back to list 0. For example, planet code 5 shows the moons of list 0.
  const int code = planetCode <= 2 ? planetCode : 0;
  const int count = MoonListCount(code);
  for (int i = 0; i < count; ++i) {
    // MoonListName counts from 1 and the button ids count from 0, so button i shows name i + 1.
    auto* button = new QRadioButton(QString::fromUtf8(MoonListName(code, i + 1)), moonBox);
    moons_->addButton(button, i);
    moonLayout->addWidget(button);
  }
  groups->addWidget(moonBox);

  auto* eventBox = new QGroupBox(Tr("&Ereignis", "&Event"), this);
  eventBox->setObjectName("RadioGroup2");
  auto* eventLayout = new QVBoxLayout(eventBox);
  events_ = new QButtonGroup(this);
  // The four event kinds get button ids 0 to 3, which is the range EventIndex can return and the
  // range checked below.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(QString::fromUtf8(MoonEventName(i, english)), eventBox);
    events_->addButton(button, i);
    eventLayout->addWidget(button);
  }
  eventLayout->addStretch();
  groups->addWidget(eventBox);
  layout->addLayout(groups);

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton("&OK", this);
  ok_->setObjectName("OKBtn");
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("CancelBtn");
  ApplyDialogButtonLanguage(cancel_, nullptr);
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  // Indexes outside the lists fall to the first item.
  const int moon = moonIndex >= 0 && moonIndex < count ? moonIndex : 0;
  const int event = eventIndex >= 0 && eventIndex <= 3 ? eventIndex : 0;
  moons_->button(moon)->setChecked(true);
  events_->button(event)->setChecked(true);
}

// checkedId() is -1 while no button is checked, and std::max turns that into the first item.
int TMond_Ereignis::MoonIndex() const { return std::max(0, moons_->checkedId()); }
int TMond_Ereignis::EventIndex() const { return std::max(0, events_->checkedId()); }

bool SelectMoonAndEvent(std::uint8_t planetCode, std::int32_t& moon, std::uint8_t& event, QWidget* owner) {
  // The 1-based moon becomes a 0-based index here. A moon of 0 or less becomes negative and so
  // selects the first moon.
  TMond_Ereignis dialog(planetCode, moon - 1, event, owner);
  // A non-empty driver replaces exec() and its return value is compared with Accepted exactly as
  // exec()'s would be.
  const int result = Driver() ? Driver()(dialog) : dialog.exec();
  if (result != QDialog::Accepted) return false;
  // Converts back to 1-based, so index 2 is written as moon 3. Nothing is written when the dialog
  // is not accepted.
  moon = dialog.MoonIndex() + 1;
  event = static_cast<std::uint8_t>(dialog.EventIndex());
  return true;
}

// Moving an empty callable restores the plain exec() path.
void SetMoonEventDialogDriver(TMoonEventDialogDriver driver) { Driver() = std::move(driver); }

}  // namespace kvx
