/*
 * Lets the user set up a search for occultations of stars by the Moon: a magnitude limit, a
 * minimum Sun altitude and a star chosen from a catalogue. The limit and the altitude live in
 * members that the widgets update. The star row reads the current limit through a callback. The
 * dialog closes on OK only when the star row confirms its choice. ShowLunarOccultationCriteria
 * then copies the three values back.
 */
#include "eclipses/ui/lunar_occultation_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "eclipses/ui/star_choice_row.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"

namespace kvx {

TSternBedMondFrm::TSternBedMondFrm(std::int32_t selectedStar, std::uint8_t catalogueChoice, float limitingMagnitude,
                                   std::int32_t minimumSunAltitude, TStarCatalogueAccess access, QWidget* owner)
    : QDialog(owner) {
  SetHelpContext(this, kHelpTopicLunarOccultations);
  setObjectName("SternBedMondFrm");
  setWindowTitle(Tr("Sternbedeckungen durch den Mond", "Occultations of stars by the Moon"));
  auto* layout = new QVBoxLayout(this);

  auto* settings = NewNamed<QGroupBox>("GroupBox5", Tr("Einstellungen", "Settings"), this);
  auto* grid = new QGridLayout(settings);
  // limit_ is set before the magnitude row is built, because that row receives limit_ and the star
  // row's callback reads it later.
  limit_ = limitingMagnitude;
  const TMagnitudeLimitRow magnitude =
      AddMagnitudeLimitRow(settings, grid, Tr("Grenzgrö&ße:", "Magnitude limit:"), 100, catalogueChoice, 2, limit_);
  magnitude_bar_ = magnitude.Bar;
  magnitude_label_ = magnitude.Value;

  auto* altitudeTitle = NewNamed<QLabel>("Label7", Tr("Minimale Sonnenhöhe:", "Minimal Sun altitude:"), settings);
  altitude_bar_ = NewNamed<QScrollBar>("ScrollBar2", Qt::Horizontal, settings);
  altitude_bar_->setRange(-90, 90);
  altitude_bar_->setPageStep(10);
  // Clamping keeps the member equal to what the scroll bar can show; a stored -120 becomes -90.
  altitude_ = std::clamp(minimumSunAltitude, -90, 90);
  altitude_bar_->setValue(altitude_);
  // The label shows the value with a degree sign, e.g. "-6°".
  altitude_label_ = NewNamed<QLabel>("Label8", QString::number(altitude_) + QString::fromUtf8("°"), settings);
  grid->addWidget(altitudeTitle, 1, 0);
  grid->addWidget(altitude_bar_, 1, 1);
  grid->addWidget(altitude_label_, 1, 2);
  layout->addWidget(settings);

  // The callback returns limit_ when called, so the star row always sees the current limit, not
  // the one at construction.
  star_row_ = new TStarChoiceRow(this, layout, Tr("Alle &Sterne", "All &Stars"), Tr("Stern:", "Star:"),
                                 std::move(access), selectedStar, [this] { return limit_; });

  layout->addLayout(MakeOkCancelRow(this, "OKBtn", "CancelBtn", Tr("&Abbrechen", "&Cancel")).Row);

  // Connected only after the initial setValue, so setup does not run the handler. Each move
  // updates the member and the label.
  connect(altitude_bar_, &QScrollBar::valueChanged, this, [this](int value) {
    altitude_ = value;
    altitude_label_->setText(QString::number(value) + QString::fromUtf8("°"));
  });

  // Started last, once every widget of the dialog exists.
  star_row_->Start();
}

std::int32_t TSternBedMondFrm::SelectedStar() const { return star_row_->SelectedStar(); }

void TSternBedMondFrm::accept() {
  // If the star row does not confirm, the dialog stays open.
  if (!star_row_->ConfirmFound()) return;
  QDialog::accept();
}

// On any way out other than accept, the caller's values stay as they were and the result is false.
bool ShowLunarOccultationCriteria(std::int32_t& selectedStar, std::uint8_t catalogueChoice, float& limitingMagnitude,
                                  std::int32_t& minimumSunAltitude, TStarCatalogueAccess access, QWidget* owner) {
  TSternBedMondFrm dialog(selectedStar, catalogueChoice, limitingMagnitude, minimumSunAltitude, std::move(access),
                          owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  limitingMagnitude = dialog.LimitingMagnitude();
  minimumSunAltitude = dialog.MinimumSunAltitude();
  selectedStar = dialog.SelectedStar();
  return true;
}

}  // namespace kvx
