/*
 * Lets the user set up a search for occultations of stars by planets or a loaded asteroid. The
 * dialog works on a copy of the caller's choice. Choice() builds the result from the checkboxes,
 * the conjunction flag and the star row, and keeps the magnitude limit and the diameter in the
 * copy. The asteroid diameter is checked both when its field is confirmed and on OK. A flag
 * prevents a second refusal message until the event loop has run once more. On OK the dialog needs
 * at least one body, a valid diameter when the asteroid is chosen, and the star row's
 * confirmation.
 */
#include "eclipses/ui/planet_occultation_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "eclipses/ui/star_choice_row.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"
#include "setup/ui/edit_controls.h"

namespace kvx {

namespace {

// Largest asteroid diameter, in km, that ReadDiameter accepts.
constexpr std::int32_t kMaximumDiameter = 2000;

}  // namespace

TPloccultform::TPloccultform(const TPlanetOccultationChoice& choice, std::uint8_t catalogueChoice,
                             const std::string& asteroidName, TStarCatalogueAccess access, QWidget* owner)
    : QDialog(owner), choice_(choice) {
  SetHelpSection(this, "menu-ephemerides");
  setObjectName("Ploccultform");
  setWindowTitle(Tr("Objekt und Optionen für Sternbedeckungen", "Occultations of stars by planets"));
  auto* layout = new QVBoxLayout(this);

  auto* group = NewNamed<QGroupBox>("GroupBox1", QStringLiteral("&Planet"), this);
  auto* bodyGrid = new QGridLayout(group);
  const char* names[9][2] = {{"Merkur", "Mercury"},  {"Venus", "Venus"},   {"Mars", "Mars"},
                             {"Jupiter", "Jupiter"}, {"Saturn", "Saturn"}, {"Uranus", "Uranus"},
                             {"Neptun", "Neptune"},  {"Pluto", "Pluto"},   {"Asteroid", "Asteroid"}};
  // The boxes are named CheckBox4 to CheckBox12. They fill five rows per column, so index 7
  // (Pluto) goes to row 2, column 1, and the asteroid at index 8 goes to row 3, column 1.
  for (int i = 0; i < 9; ++i) {
    auto* box = new QCheckBox(Tr(names[i][0], names[i][1]), group);
    box->setObjectName(QString("CheckBox%1").arg(i + 4));
    box->setChecked(choice_.Bodies[static_cast<std::size_t>(i)] != 0);
    bodyGrid->addWidget(box, i % 5, i / 5);
    bodies_[static_cast<std::size_t>(i)] = box;
  }
  // The asteroid box is shown, and carries the asteroid's name, only when a name other than "Kein
  // Planetoid" is given.
  const bool asteroidLoaded = asteroidName != "Kein Planetoid" && !asteroidName.empty();
  if (asteroidLoaded) bodies_[8]->setText(QString::fromStdString(asteroidName));
  bodies_[8]->setVisible(asteroidLoaded);
  layout->addWidget(group);

  auto* grid = new QGridLayout;
  // The limit goes into choice_.LimitingMagnitude, which the star row's callback reads later.
  const TMagnitudeLimitRow magnitude = AddMagnitudeLimitRow(
      this, grid, Tr("&Grenzgröße für Sterne:", "&Magnitude limit:"), 0, catalogueChoice, 1, choice_.LimitingMagnitude);
  magnitude_bar_ = magnitude.Bar;
  magnitude_label_ = magnitude.Value;
  diameter_label_ = new QLabel(
      Tr("Angenommener &Durchmesser des Asteroiden(km):", "Estimated &diameter of the asteroidn(km):"), this);
  diameter_label_->setObjectName("Label2");
  diameter_ = NewNamed<TIntegerEdit>("IntegerEdit1", this);
  diameter_->SetAcceptedText(QString::number(choice_.AsteroidDiameter));
  diameter_label_->setBuddy(diameter_);
  grid->addWidget(diameter_label_, 1, 0);
  grid->addWidget(diameter_, 1, 1);
  layout->addLayout(grid);

  conjunctions_ = new QCheckBox(Tr("&Nur nach Konjunktionen, nicht nach Bedeckungen suchen",
                                   "&Search for conjunctions only, not for occultations"),
                                this);
  conjunctions_->setObjectName("CheckBox1");
  conjunctions_->setChecked(choice_.ConjunctionsOnly != 0);
  layout->addWidget(conjunctions_);

  // The callback reads the limit from choice_ each time it is called, so the star row sees the
  // current value.
  star_row_ = new TStarChoiceRow(this, layout, Tr("Alle &Sterne", "All &stars"), Tr("Stern", "Star"), std::move(access),
                                 choice.SelectedStar, [this] { return choice_.LimitingMagnitude; });

  layout->addLayout(MakeOkCancelRow(this, "OK", "Abbruch", Tr("&Abbrechen", "&Cancel")).Row);

  connect(bodies_[8], &QCheckBox::toggled, this, [this] { UpdateDiameterVisibility(); });
  // Confirming the diameter field runs the range check at once rather than waiting for OK.
  connect(diameter_, &TIntegerEdit::Accepted, this, [this] { DiameterLeft(); });

  // Sets the first visibility of the diameter field from the asteroid box's initial state.
  UpdateDiameterVisibility();
  star_row_->Start();
}

void TPloccultform::UpdateDiameterVisibility() {
  // isHidden is used because it reflects only the explicit hide. isVisible would also be false
  // while the dialog itself is not yet shown.
  const bool shown = !bodies_[8]->isHidden() && bodies_[8]->isChecked();
  diameter_label_->setVisible(shown);
  diameter_->setVisible(shown);
}

// Accepts a whole number from 0 to 2000 after trimming. For example, " 150 " is stored as 150 and
// the field is reset to "150". For "2500" or "abc" the result is false and choice_ is unchanged.
bool TPloccultform::ReadDiameter() {
  bool number = false;
  const int value = diameter_->text().trimmed().toInt(&number);
  if (number && value >= 0 && value <= kMaximumDiameter) {
    choice_.AsteroidDiameter = value;
    diameter_->SetAcceptedText(QString::number(value));
    return true;
  }
  return false;
}

// Restores the field to the last accepted diameter and puts the focus back on it.
void TPloccultform::RefuseDiameter() {
  ShowMessage("Bitte einen realistischen Wert für den Durchmesser des Planetoiden eingeben!",
              "Please enter a realistic value (km) for the diameter of an asteroid!", MessageIcon::Error);
  diameter_->SetAcceptedText(QString::number(choice_.AsteroidDiameter));
  diameter_->setFocus();
}

void TPloccultform::DiameterLeft() {
  // Does nothing while a refusal is in progress, for a valid value, or for an empty field.
  if (diameter_refused_ || ReadDiameter() || diameter_->text().trimmed().isEmpty()) return;
  diameter_refused_ = true;
  RefuseDiameter();
  // The flag is cleared on the next turn of the event loop, so a repeated Accepted signal during
  // the message or the refocus does not give a second message.
  QTimer::singleShot(0, this, [this] { diameter_refused_ = false; });
}

TPlanetOccultationChoice TPloccultform::Choice() const {
  TPlanetOccultationChoice out = choice_;
  for (std::size_t i = 0; i < 9; ++i) {
    // Planets count by their check state alone. The asteroid counts only when its box is not
    // hidden, so a checked but hidden asteroid box gives 0.
    out.Bodies[i] = bodies_[i]->isChecked() && (i < 8 || !bodies_[i]->isHidden()) ? 1 : 0;
  }
  out.ConjunctionsOnly = conjunctions_->isChecked() ? 1 : 0;
  out.SelectedStar = star_row_->SelectedStar();
  return out;
}

// The checks run in this order, and each failure keeps the dialog open: no body chosen, a refusal
// in progress, an invalid diameter when the asteroid is chosen, and the star row's confirmation.
void TPloccultform::accept() {
  const TPlanetOccultationChoice chosen = Choice();
  if (std::none_of(chosen.Bodies.begin(), chosen.Bodies.end(), [](std::uint8_t b) { return b != 0; })) {
    ShowMessage("Bitte mindestens einen Körper wählen.", "Please choose at least one body.", MessageIcon::Warning);
    return;
  }
  if (diameter_refused_) return;
  if (chosen.Bodies[8] != 0 && !ReadDiameter()) {
    RefuseDiameter();
    return;
  }
  if (!star_row_->ConfirmFound()) return;
  QDialog::accept();
}

bool ShowPlanetOccultationOptions(TPlanetOccultationChoice& choice, std::uint8_t catalogueChoice,
                                  const std::string& asteroidName, TStarCatalogueAccess access, QWidget* owner) {
  TPloccultform dialog(choice, catalogueChoice, asteroidName, std::move(access), owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The choice is copied back only on accept.
  choice = dialog.Choice();
  return true;
}

}  // namespace kvx
