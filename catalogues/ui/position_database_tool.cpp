/*
 * Builds a modal tool that writes a database of precomputed positions from 1.1.1900 to a chosen
 * end date, either for one body or for numerical integration. Button1Click checks that the library
 * is available, locks the controls and runs WritePositionDatabase on the calling thread. Its Day
 * callback shows progress, pumps events and returns false once Stop has been confirmed. The host's
 * callbacks close and reopen position files around the replacement. While busy_ is set, Escape and
 * close are ignored. ShowPositionDatabaseTool runs the dialog modally, or under a registered
 * driver.
 */
#include "catalogues/ui/position_database_tool.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "catalogues/ui/form_driver.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/save_failure.h"

namespace kvx {

namespace {

// Caption of the stop confirmation box.
constexpr const char* kProgramTitle = "Kandrevoltinex 4.6";

}  // namespace

void SetPositionDatabaseToolDriver(std::function<void(TDatabaseTool&)> driver) {
  FormDriver<TDatabaseTool>() = std::move(driver);
}

// Stop stays disabled until a computation runs.
TDatabaseTool::TDatabaseTool(TPositionDatabaseHost host, QWidget* owner) : QDialog(owner), host_(std::move(host)) {
  SetHelpSection(this, "file-tools");
  setObjectName(QStringLiteral("DatabaseTool"));
  setModal(true);
  setWindowTitle(Tr("Datenbanken mit vorberechneten Positionen", "Databases with computed positions"));
  Build();
  stop_button_->setEnabled(false);
  resize(440, sizeHint().height());
}

TDatabaseTool::~TDatabaseTool() = default;

// Radio ids 0 to 2 are the indices RadioGroup1Click uses in kPositionDatabaseDays. The body combo
// index is passed on as the body number.
void TDatabaseTool::Build() {
  auto* layout = new QVBoxLayout(this);
  period_box_ = new QGroupBox(Tr("Datenbank von 1.1.1900 bis", "Database from 1.1.1900 until"));
  period_box_->setObjectName(QStringLiteral("RadioGroup1"));
  auto* groupLayout = new QVBoxLayout(period_box_);
  periods_ = new QButtonGroup(this);
  const char* const periodTexts[3] = {"1.1.2100", "1.1.2200", "ca. 1910 (Testmodus)"};
  for (int item = 0; item < 3; ++item) {
    auto* radio = new QRadioButton(QString::fromUtf8(periodTexts[item]));
    periods_->addButton(radio, item);
    groupLayout->addWidget(radio);
  }
  periods_->button(0)->setChecked(true);
  connect(periods_, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
  layout->addWidget(period_box_);

  auto* bodyRow = new QHBoxLayout;
  body_label_ = new QLabel(Tr("&Objekt/Dateiname:", "&Object/database:"));
  body_label_->setObjectName(QStringLiteral("Label1"));
  body_combo_ = new QComboBox;
  body_combo_->setObjectName(QStringLiteral("ComboBox1"));
  for (const char* body : kPositionDatabaseBodies) body_combo_->addItem(QString::fromLatin1(body));
  body_label_->setBuddy(body_combo_);
  bodyRow->addWidget(body_label_);
  bodyRow->addWidget(body_combo_, 1);
  layout->addLayout(bodyRow);

  integration_box_ = new QCheckBox(Tr("Datenbank für numerische Integration", "Database for numerical integration"));
  integration_box_->setObjectName(QStringLiteral("CheckBox1"));
  connect(integration_box_, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
  layout->addWidget(integration_box_);

  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("Label2"));
  status_->setFrameShape(QFrame::Panel);
  status_->setFrameShadow(QFrame::Sunken);
  status_->setMinimumHeight(status_->fontMetrics().height() + 6);
  layout->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  create_ = new QPushButton(Tr("&Datei erzeugen", "C&reate database"));
  create_->setObjectName(QStringLiteral("Button1"));
  connect(create_, &QPushButton::clicked, this, [this] { Button1Click(); });
  stop_button_ = new QPushButton(QStringLiteral("&Stop"));
  stop_button_->setObjectName(QStringLiteral("BtnStop"));
  connect(stop_button_, &QPushButton::clicked, this, [this] { BtnStopClick(); });
  close_ = new QPushButton(Tr("&Schließen", "&Close"));
  close_->setObjectName(QStringLiteral("BtnClose"));
  connect(close_, &QPushButton::clicked, this, &QDialog::close);
  buttons->addWidget(create_);
  buttons->addWidget(stop_button_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
}

QString TDatabaseTool::Status() const { return status_->text(); }

// Runs on every show, so each opening starts with the period reread, the first body selected and
// integration unchecked.
void TDatabaseTool::Activate() {
  RadioGroup1Click();
  body_combo_->setCurrentIndex(0);
  integration_box_->setChecked(false);
  CheckBox1Click();
}

// Ids 1 and 2 pick their own entry; id 0, or -1 when nothing is checked, picks entry 0.
void TDatabaseTool::RadioGroup1Click() {
  const int item = periods_->checkedId();
  days_ = item == 1 || item == 2 ? kPositionDatabaseDays[static_cast<std::size_t>(item)] : kPositionDatabaseDays[0];
}

// The body choice is disabled while integration is checked or a run is busy; its label follows
// only the check box.
void TDatabaseTool::CheckBox1Click() {
  integration_database_ = integration_box_->isChecked() ? 1 : 0;
  body_combo_->setEnabled(integration_database_ == 0 && !busy_);
  body_label_->setEnabled(integration_database_ == 0);
}

// Only a flag is set; the computation sees it at its next Day callback.
void TDatabaseTool::BtnStopClick() {
  if (ShowMessage("Berechnung wirklich abbrechen?", "Do you really want to cancel?", MessageIcon::Question,
                  MessageButtons::YesNo, kProgramTitle) == MessageResult::Yes)
    stop_requested_ = 1;
}

void TDatabaseTool::Button1Click() {
  if (busy_) return;
  if (ShowMessage("Möchten Sie wirklich eine neue Datenbank erzeugen?", "Do you really want to create a new database?",
                  MessageIcon::Question, MessageButtons::YesNo,
                  ByLanguage("Langwierige Berechnung", "Slow computation")) != MessageResult::Yes)
    return;
  const TPositionDatabaseKind kind =
      integration_database_ != 0 ? TPositionDatabaseKind::Integration : TPositionDatabaseKind::Body;
  const int body = body_combo_->currentIndex();
  // Without the library, only the body at kPositionDatabasePlutoSlot can be written, and
  // integration databases are refused.
  if (!host_.Vsop87C && (kind == TPositionDatabaseKind::Integration || body != kPositionDatabasePlutoSlot)) {
    ShowMessage("Die Bibliothek VSOP87 C ist nicht vorhanden.", "The VSOP87 C library is not available.",
                MessageIcon::Error);
    return;
  }

  // Every input is locked for the run; only Stop stays usable.
  busy_ = true;
  stop_requested_ = 0;
  create_->setEnabled(false);
  close_->setEnabled(false);
  stop_button_->setEnabled(true);
  period_box_->setEnabled(false);
  integration_box_->setEnabled(false);
  body_combo_->setEnabled(false);

  TPositionDatabaseProgress progress;
  // For jd 2415020.7, the status reads "JD: 2415020". processEvents lets a Stop click arrive
  // during the loop, and returning false ends the computation.
  progress.Day = [this](double jd) {
    status_->setText(QStringLiteral("JD: ") + QString::number(static_cast<long long>(std::floor(jd))));
    QApplication::processEvents();
    if (OnDay) OnDay(jd);
    return stop_requested_ == 0;
  };
  progress.BeforeReplace = host_.ClosePositionFiles;
  progress.AfterReplace = host_.ReopenPositionFiles;
  const TPositionDatabaseResult result =
      WritePositionDatabase(kind, body, days_, host_.DataFolder, progress, host_.Vsop87C);

  // busy_ is cleared before CheckBox1Click, so that call can enable the body combo again.
  stop_requested_ = 0;
  busy_ = false;
  stop_button_->setEnabled(false);
  close_->setEnabled(true);
  create_->setEnabled(true);
  period_box_->setEnabled(true);
  integration_box_->setEnabled(true);
  CheckBox1Click();
  switch (result.Outcome) {
    case TPositionDatabaseOutcome::Done:
      status_->setText(Tr("Fertig", "Done"));
      break;
    case TPositionDatabaseOutcome::Stopped:
      status_->setText(Tr("Abgebrochen", "Canceled"));
      break;
    case TPositionDatabaseOutcome::NoLibrary:
      status_->clear();
      ShowMessage("Die Bibliothek VSOP87 C ist nicht vorhanden.", "The VSOP87 C library is not available.",
                  MessageIcon::Error);
      break;
    case TPositionDatabaseOutcome::WriteFailed:
      status_->clear();
      // kFileWriteLead, the failing file and the error are passed to ShowSaveFailure for the
      // report.
      ShowSaveFailure(kFileWriteLead, result.File, result.Error, false);
      break;
  }
}

void TDatabaseTool::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Activate();
}

// Escape ends the dialog only while no computation is running.
void TDatabaseTool::reject() {
  // Escape does not leave a running computation.
  if (!busy_) QDialog::reject();
}

void TDatabaseTool::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// With a driver, the dialog is shown without a modal loop while the driver works on it, then
// hidden.
void ShowPositionDatabaseTool(const TPositionDatabaseHost& host, QWidget* owner) {
  TDatabaseTool tool(host, owner);
  if (const auto& driver = FormDriver<TDatabaseTool>()) {
    tool.show();
    driver(tool);
    tool.hide();
  } else {
    tool.exec();
  }
}

}  // namespace kvx
