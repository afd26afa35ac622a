/*
 * Adds a ten-body radio group (Sun, planets, Pluto and Moon) to the shared user-object conjunction
 * dialog. It keeps the chosen body in run_.Options.ChosenBody. Every path that changes the body or
 * starts a search passes through CheckPlutoDate, so the checked radio always shows the body
 * BodyForDate allows for the start date. Button1Click commits all fields and then runs plan_run_
 * between BeginSearch and EndSearch.
 */
#include "events/ui/planet_user_object_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/globals.h"
#include "platform/qt/language_text.h"

namespace kvx {

namespace {

// Rows follow the radio ids 0 to 9 and hold the German and English names.
constexpr const char* kBodies[10][2] = {
    {"Sonne", "Sun"},     {"Merkur", "Mercury"}, {"Venus", "Venus"},    {"Mars", "Mars"},   {"Jupiter", "Jupiter"},
    {"Saturn", "Saturn"}, {"Uranus", "Uranus"},  {"Neptun", "Neptune"}, {"Pluto", "Pluto"}, {"Mond", "Moon"},
};

}  // namespace

TKonjPlanStar::TKonjPlanStar(TBodyUserObjectConjunctionRun& run, TUserConjunctionDialogHooks hooks, QWidget* parent)
    : TUserConjunctionDialog(run, std::move(hooks), parent), plan_run_(run) {
  setObjectName("TKonjPlanStar");
  setWindowTitle(Tr("Konjunktionen von Planeten mit benutzerdefinierten Objekten",
                    "Conjunctions of planets and user defined objects"));
  auto* left = new QVBoxLayout;
  auto* bodyBox = new QGroupBox(Tr("Planet", "Planet"));
  auto* grid = new QGridLayout(bodyBox);
  body_ = new QButtonGroup(this);
  for (int i = 0; i < 10; ++i) {
    auto* radio = new QRadioButton(Tr(kBodies[i][0], kBodies[i][1]), bodyBox);
    radio->setObjectName(QString("RadioGroup1_%1").arg(i));
    body_->addButton(radio, i);
    // Two columns of five: id 8 goes to row 3 of the second column.
    grid->addWidget(radio, i % 5, i / 5);
  }
  left->addWidget(bodyBox);
  left->addStretch();
  // The body box becomes the left part of the shared layout, and BuildShared must come before the
  // connects because it creates find_.
  BuildShared(left);
  connect(body_, &QButtonGroup::idClicked, this, [this](int id) { RadioGroup1Click(id); });
  connect(find_, &QPushButton::clicked, this, [this] { Button1Click(); });
  FormShow();
}

void TKonjPlanStar::FormShow() {
  ShowShared();
  // A stored body outside 0 to 9 is reset to the first body before it is shown.
  const int body = run_.Options.ChosenBody >= 0 && run_.Options.ChosenBody <= 9 ? run_.Options.ChosenBody : 0;
  run_.Options.ChosenBody = body;
  body_->button(body)->setChecked(true);
  CheckPlutoDate(run_.Start.Mjd);
}

void TKonjPlanStar::CheckPlutoDate(double mjd) {
  // BodyForDate can return a different body than the one chosen. Its result replaces the choice,
  // and the radio is moved to match.
  const int body = BodyForDate(run_.Options.ChosenBody, run_.Context().Selection, run_.Context().FastSearch != 0, mjd);
  run_.Options.ChosenBody = body;
  body_->button(body)->setChecked(true);
}

void TKonjPlanStar::RadioGroup1Click(int item) {
  run_.Options.ChosenBody = item;
  CheckPlutoDate(run_.Start.Mjd);
}

bool TKonjPlanStar::Button1Click() {
  // An unchecked group (-1) falls back to body 0.
  run_.Options.ChosenBody = body_->checkedId() >= 0 ? body_->checkedId() : 0;
  CheckPlutoDate(run_.Start.Mjd);
  // Re-reads the limit, magnitude and topocentric fields so that the run uses what is on screen
  // even if no edit signal fired.
  Floatedit1Exit();
  FloatEdit2Exit();
  ID150Click();
  BeginSearch();
  // plan_run_ refers to the same run as run_ but with the body-specific type. The step is passed
  // as text, and a negative count means failure.
  const int found = plan_run_.Run(step_->text().toStdString());
  EndSearch();
  // The run may have changed ChosenBody, so the radio is synced again.
  body_->button(run_.Options.ChosenBody)->setChecked(true);
  return found >= 0;
}

}  // namespace kvx
