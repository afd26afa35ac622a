/*
 * Lets the user choose one of four kinds of solar eclipse to search for and shows the search
 * period taken from the caller's hooks. The kind box writes the chosen index into the member
 * criterion_. OK and Cancel end the dialog with kCriteriaAccepted or kCriteriaCancelled.
 * ShowSolarEclipseCriteria copies the criterion back only for kCriteriaAccepted.
 */
#include "eclipses/ui/solar_criteria_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "eclipses/ui/criteria_boxes.h"
#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

TSofiSuchkriteriendlg::TSofiSuchkriteriendlg(std::uint8_t criterion, TEclipsePeriodHooks hooks, QWidget* parent)
    : QDialog(parent), criterion_(criterion), hooks_(std::move(hooks)) {
  SetHelpSection(this, "menu-ephemerides");
  setObjectName("TSofiSuchkriteriendlg");
  setWindowTitle(Tr("Suchkriterien", "Criteria for search"));
  auto* layout = new QVBoxLayout(this);

  static constexpr const char* kKinds[4][2] = {{"Alle", "All"},
                                               {"Alle lokal sichtbaren", "All local visible"},
                                               {"Nur ringförmige oder totale", "Only annular or total"},
                                               {"Nur totale", "Only total"}};
  // criterion_ is a member and lives as long as the dialog, as AddKindBox's reference capture
  // needs.
  RadioGroup1 = AddKindBox(this, layout, Tr("&Welche Finsternisse suchen?", "&Which kind of eclipses?"), "RadioGroup1",
                           "Criterion", kKinds, criterion_);
  // The hook may be empty; the label is refreshed after every click anyway.
  const TPeriodBox period = AddPeriodBox(this, layout, [this] {
    if (hooks_.ChangePeriod) hooks_.ChangePeriod();
    RefreshPeriod();
  });
  PeriodLabel = period.Period;
  ChangeButton = period.Change;

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName("OK");
  QPushButton* cancel = buttons->addButton(Tr("&Abbrechen", "&Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("Cancel");
  // The buttons end the dialog with their own result codes through done(), so exec() returns these
  // codes rather than Accepted or Rejected.
  connect(ok, &QPushButton::clicked, this, [this] { done(kCriteriaAccepted); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kCriteriaCancelled); });
  layout->addWidget(buttons);
  // Fills the label once at start, since the period box leaves it empty.
  RefreshPeriod();
}

void TSofiSuchkriteriendlg::RefreshPeriod() {
  // Without a PeriodText hook the label is cleared.
  PeriodLabel->setText(hooks_.PeriodText ? QString::fromStdString(hooks_.PeriodText()) : QString());
}

int ShowSolarEclipseCriteria(std::uint8_t& criterion, const TEclipsePeriodHooks& hooks, QWidget* parent) {
  TSofiSuchkriteriendlg dialog(criterion, hooks, parent);
  const int result = dialog.exec();
  // Any other result, such as QDialog::Rejected from Escape or closing the window, counts as
  // cancelled and leaves `criterion` unchanged.
  if (result == kCriteriaAccepted) {
    criterion = dialog.Criterion();
    return kCriteriaAccepted;
  }
  return kCriteriaCancelled;
}

}  // namespace kvx
