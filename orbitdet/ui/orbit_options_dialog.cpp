/*
 * Shows the orbit-determination options in a modal dialog and, if the user confirms, writes them
 * back. The constructor builds the widgets, loads them from a working copy `work_`, and remembers
 * the exact text shown in the two number fields. `accept()` parses a number field only when its
 * text differs from that remembered text, range-checks what it parsed, and only then copies all
 * widget states into `work_`. `ShowOrbDetOptionsDialog` runs the dialog and hands `work_` back to
 * the caller on OK.
 */
#include "orbitdet/ui/orbit_options_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/globals.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"
#include "setup/ui/edit_controls.h"

namespace kvx {

namespace {
// Inclusive upper limit that `accept()` allows for a typed Julian date for M.
constexpr double kLastJd = 5373484.4583;
}  // namespace

TOrbdetoptionenform::TOrbdetoptionenform(const TOrbDetOptions& options, double currentJd, QWidget* parent)
    : QDialog(parent), work_(options), current_jd_(currentJd) {
  setObjectName("Orbdetoptionenform");
  setWindowTitle(Tr("Vorgaben für die Bahnbestimmung", "Settings for orbit determinations"));
  auto* layout = new QVBoxLayout(this);
  auto* display = new QGroupBox(Tr("Optionen für die &Datenausgabe", "&Display options"), this);
  auto* dl = new QVBoxLayout(display);
  log_ = new QCheckBox(Tr("Rechnung protokollieren (nur Gauss)", "C&reate log (Gauss method only)"), display);
  show_ = new QCheckBox(Tr("Datei mit Beobachtungen", "Show file with observations"), display);
  topo_ = new QCheckBox(Tr("&Beobachtungen sind topozentrisch", "&Use topocentric coordinates"), display);
  dl->addWidget(log_);
  dl->addWidget(show_);
  dl->addWidget(topo_);
  layout->addWidget(display);
  auto* improve = new QGroupBox(Tr("Bahnverbesserung", "Orbit improvement"), this);
  auto* il = new QVBoxLayout(improve);
  auto* methodLabel = new QLabel(Tr("Bevorzugte Rechen&methode", "Calculation &method"), improve);
  il->addWidget(methodLabel);
  method_[0] =
      new QRadioButton(Tr("Störungen berücksichtigen (sehr langsam)", "Include perturbations (very slow)"), improve);
  method_[1] = new QRadioButton(
      Tr("Hohe Genauigkeit ohne Störungen (langsam)", "High precision, without perturbations"), improve);
  method_[2] = new QRadioButton(
      Tr("Niedrige Genauigkeit, ohne Störungen (schnell)", "Lower precision, without perturbations (very quick)"),
      improve);
  for (QRadioButton* b : method_) il->addWidget(b);
  // With a buddy the label shows its mnemonic instead of a literal "&".
  methodLabel->setBuddy(method_[0]);
  auto* form = new QFormLayout;
  jd_ = NewNamed<TFloatEdit>("JdForM", improve);
  rate_ = NewNamed<TFloatEdit>("ChangeRate", improve);
  form->addRow(Tr("&Julianisches Datum für M:", "&Julian date for M:"), jd_);
  auto* now = NamedButton(improve, Tr("&Aktuell verwendetes JD", "&Actually used JD"), "ActualJd");
  form->addRow(QString(), now);
  form->addRow(Tr("&Änderungsrate (%):", "&Change (%):"), rate_);
  il->addLayout(form);
  layout->addWidget(improve);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  ApplyDialogButtonLanguage(buttons->button(QDialogButtonBox::Cancel), buttons->button(QDialogButtonBox::Help));
  SetHelpContext(this, kHelpTopicOrbitOptions, buttons->button(QDialogButtonBox::Help));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  log_->setChecked(work_.Log != 0);
  show_->setChecked(work_.ShowObservations != 0);
  topo_->setChecked(work_.Topocentric != 0);
  // Clamps the index so that any stored method above 2 checks the third button instead of indexing
  // past `method_`.
  method_[std::min<int>(work_.Method, 2)]->setChecked(true);
  jd_->SetValue(work_.JdForM, 4);
  rate_->SetValue(work_.ChangeRate, 2);
  // Saving the displayed texts lets `accept()` keep full-precision stored values for untouched
  // fields. For example, 2451545.123456 is shown as 2451545.1235, but if that text is not edited
  // the stored value stays unrounded.
  jd_shown_ = jd_->text();
  rate_shown_ = rate_->text();
  // Writes the current JD straight into `work_` and refreshes `jd_shown_`, so the unedited field
  // later keeps `current_jd_` at full precision rather than its rounded 4-decimal text.
  connect(now, &QPushButton::clicked, this, [this] {
    work_.JdForM = current_jd_;
    jd_->SetValue(current_jd_, 4);
    jd_shown_ = jd_->text();
  });
}

void TOrbdetoptionenform::accept() {
  double jd = work_.JdForM, rate = work_.ChangeRate;
  // Each check runs only if the user edited the text. The JD is rejected if it does not parse, is
  // not finite, or lies outside 0 to `kLastJd`; on rejection the dialog stays open with focus on
  // the field.
  if (jd_->text() != jd_shown_ && (!jd_->Value(jd) || !std::isfinite(jd) || jd < 0 || jd > kLastJd)) {
    ShowMessage("Das Julianische Datum für M liegt außerhalb des zulässigen Bereichs.",
                "The Julian date for M is outside the allowed range.", MessageIcon::Error);
    jd_->setFocus();
    return;
  }
  // The rate must lie in (0, 100]. For example, 0 and 100.5 are rejected, while 100 is accepted.
  if (rate_->text() != rate_shown_ && (!rate_->Value(rate) || !std::isfinite(rate) || rate <= 0 || rate > 100)) {
    ShowMessage("Die Änderungsrate muss größer als 0 und höchstens 100 % sein.",
                "The change rate must be above 0 and at most 100 %.", MessageIcon::Error);
    rate_->setFocus();
    return;
  }
  // `work_` receives the edited fields only after both checks pass, so a rejected OK leaves these
  // fields unchanged.
  work_.JdForM = jd;
  work_.ChangeRate = rate;
  work_.Log = log_->isChecked() ? 1 : 0;
  work_.ShowObservations = show_->isChecked() ? 1 : 0;
  work_.Topocentric = topo_->isChecked() ? 1 : 0;
  // The three buttons share one parent and so are auto-exclusive; since the constructor checked
  // one of them, this loop leaves `Method` at 0, 1 or 2.
  for (std::uint8_t k = 0; k < 3; ++k) {
    if (method_[k]->isChecked()) work_.Method = k;
  }
  QDialog::accept();
}

// Returns 1 and overwrites `options` on OK; returns 2 on Cancel and leaves `options` untouched.
int ShowOrbDetOptionsDialog(TOrbDetOptions& options, double currentJd) {
  TOrbdetoptionenform dialog(options, currentJd);
  if (dialog.exec() != QDialog::Accepted) return 2;
  options = dialog.Options();
  return 1;
}

}  // namespace kvx
