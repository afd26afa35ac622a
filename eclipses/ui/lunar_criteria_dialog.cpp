/*
 * Lets the user edit a copy of the lunar eclipse search criteria: the eclipse kind, an optional
 * minimum Moon altitude and the search period. Every widget writes straight into the copy as it
 * changes. ShowLunarEclipseCriteria copies the result back only when the dialog is accepted. The
 * period text and its change action come from the caller's hooks, and the label is refilled after
 * each change.
 */
#include "eclipses/ui/lunar_criteria_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "eclipses/ui/criteria_boxes.h"
#include "platform/globals.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"

namespace kvx {

TMoFiSuchkriterien::TMoFiSuchkriterien(const TLunarEclipseCriteria& criteria, TEclipsePeriodHooks hooks, QWidget* owner)
    : QDialog(owner), criteria_(criteria), hooks_(std::move(hooks)) {
  SetHelpSection(this, "menu-ephemerides");
  setObjectName("MoFiSuchkriterien");
  setWindowTitle(Tr("Suchkriterien", "Criteria"));
  auto* layout = new QVBoxLayout(this);

  static constexpr const char* kKinds[3][2] = {{"Alle", "All"},
                                               {"Keine Halbschattenfinsternisse", "No penumbral eclipses"},
                                               {"Nur totale", "Only total eclipses"}};
  // The kind box writes into criteria_.Kind, a member that lives as long as the dialog, as
  // AddKindBox's reference capture needs.
  kinds_ = AddKindBox(this, layout, Tr("&Welche Finsternisse suchen?", "&What kind of eclipses?"), "KindGroup", "Kind",
                      kKinds, criteria_.Kind);

  auto* altitudeRow = new QHBoxLayout;
  condition_ = NewNamed<QCheckBox>("AltitudeCondition",
                                   Tr("&Nur wenn Mondhöher größer als", "O&nly when Moon altitude larger than"), this);
  condition_->setChecked(criteria_.AltitudeCondition != 0);
  // The checkbox is stored as 1 or 0.
  connect(condition_, &QCheckBox::toggled, this, [this](bool on) { criteria_.AltitudeCondition = on ? 1 : 0; });
  altitude_ = NewSpinBox(this, "MinimumAltitude", -90, 90);
  altitude_->setValue(ClampLunarMinimumAltitude(criteria_.MinimumAltitude));
  // A QSpinBox keeps its value within its range (-90 to 90), so writing the shown value back makes
  // the copy match the display even if the stored value was outside that range.
  criteria_.MinimumAltitude = altitude_->value();
  connect(altitude_, &QSpinBox::valueChanged, this, [this](int v) { criteria_.MinimumAltitude = v; });
  auto* degrees = new QLabel(Tr("&Grad", "&Degrees"), this);
  // The buddy makes the label's shortcut move the focus to the spin box.
  degrees->setBuddy(altitude_);
  altitudeRow->addWidget(condition_);
  altitudeRow->addWidget(altitude_);
  altitudeRow->addWidget(degrees);
  altitudeRow->addStretch();
  layout->addLayout(altitudeRow);

  // The change hook may be empty; the label is refilled either way, so it shows whatever period
  // the hook left.
  const TPeriodBox period = AddPeriodBox(this, layout, [this] {
    if (hooks_.ChangePeriod) hooks_.ChangePeriod();
    RefillPeriod();
  });
  period_ = period.Period;

  layout->addLayout(
      MakeOkCancelRow(this, "OKButton", "CancelButton", Tr("&Abbrechen", "&Cancel"), QStringLiteral("OK")).Row);
  // Fills the label once at start, since the period box leaves it empty.
  RefillPeriod();
}

void TMoFiSuchkriterien::RefillPeriod() {
  // Without a PeriodText hook the label is cleared.
  period_->setText(hooks_.PeriodText ? QString::fromStdString(hooks_.PeriodText()) : QString());
}

// Returns 1 on accept and 2 on any other way out, and leaves `criteria` untouched in that case.
int ShowLunarEclipseCriteria(TLunarEclipseCriteria& criteria, const TEclipsePeriodHooks& hooks, QWidget* owner) {
  TMoFiSuchkriterien dialog(criteria, hooks, owner);
  if (dialog.exec() != QDialog::Accepted) return 2;
  criteria = dialog.Criteria();
  return 1;
}

}  // namespace kvx
