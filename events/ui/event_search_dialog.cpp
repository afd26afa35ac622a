/*
 * Implements the event search dialog. The user picks one of twelve bodies and an event kind, sets
 * the step, period and asteroid options, and runs a search whose results fill the shared event
 * list. The object radio decides which kind radios are enabled. RefreshEnabling keeps the asteroid
 * and comet radios usable only while the hooks name a body, and CheckPluto keeps Pluto usable only
 * while the start date is inside the theory range. When the checked body is not usable, another
 * body is checked in its place. Edits go into the dialog's settings_ copy, which
 * ShowEventSearchDialog writes back only for a close or hand-over result.
 */
#include "events/ui/event_search_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "events/ui/event_dialog_parts.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "theories/planet_positions.h"

namespace kvx {

namespace {

struct Caption {
  const char* German;
  const char* English;
};

// The object radio buttons by object code.
constexpr Caption kObjectCaptions[12] = {
    {"&Sonne", "&Sun"},       {"Me&rkur", "Me&rcury"}, {"&Venus", "&Venus"},       {"&Mars", "&Mars"},
    {"&Jupiter", "&Jupiter"}, {"Sa&turn", "Sa&turn"},  {"&Uranus", "&Uranus"},     {"&Neptun", "&Neptune"},
    {"P&luto", "P&luto"},     {"Mon&d", "Moon"},       {"&Planetoid", "Asteroid"}, {"&Komet", "Comet"},
};

// These codes index kObjectCaptions. The fallback code 3 used by ChooseObject and RefreshEnabling
// is "&Mars" in that table.
constexpr int kSun = 0, kNeptune = 7, kPluto = 8, kAsteroid = 10, kComet = 11;
// Hook results are compared with these German placeholders. A missing hook also returns them
// through Call, so it counts as no body.
constexpr const char* kNoAsteroid = "Kein Planetoid";
constexpr const char* kNoComet = "Kein Komet";

// Returns fallback when f is empty, so optional hooks can be called without a null check.
std::string Call(const std::function<std::string()>& f, const char* fallback) { return f ? f() : fallback; }

}  // namespace

TExtremumsuchen::TExtremumsuchen(const TSearchContext& context, TEventList& events,
                                 const TEventSearchSettings& settings, const TObserverRecord& start,
                                 TEventSearchHooks hooks, QWidget* parent)
    : TEventSearchDialogOf(context, events, settings, std::move(hooks), parent) {
  SetHelpContext(this, kHelpTopicEventSearch);
  setObjectName("Extremumsuchen");
  run_.Start = start;
  run_.Answerer = hooks_.Answerer;
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  ObjectBox = new QGroupBox(this);
  auto* objects = new QGridLayout(ObjectBox);
  BuildObjectGroup(objects);
  EventBox = new QGroupBox(this);
  auto* kinds = new QGridLayout(EventBox);
  BuildEventGroup(kinds);
  top->addWidget(ObjectBox);
  top->addWidget(EventBox, 1);
  layout->addLayout(top);
  layout->addLayout(BuildSearchAndListRow(BuildSearchBox()));

  layout->addLayout(BuildButtonRow(&HandOverButton));
  connect(HandOverButton, &QPushButton::clicked, this, [this] {
    // The dialog closes with the use-date result only when the run has a date to hand over.
    if (run_.CanHandOverDate()) done(kEventDialogUseDate);
  });

  // The object is chosen first because ChooseObject enables only the kinds it offers. The stored
  // kind is checked only if it is still enabled, so otherwise no kind is checked.
  ChooseObject(settings_.Options.ObjectCode);
  if (QAbstractButton* kind = KindGroup->button(settings_.Options.EventKind); kind != nullptr && kind->isEnabled())
    kind->setChecked(true);
  // ApplyLanguage touches the search box and the button row, so it must come after both are built.
  ApplyLanguage();
  RefreshEnabling();
}

void TExtremumsuchen::BuildObjectGroup(QGridLayout* layout) {
  ObjectBox->setObjectName("ObjectBox");
  ObjectGroup = new QButtonGroup(this);
  for (int i = 0; i < 12; ++i) {
    // Six rows by two columns: code i sits at row i%6 and column i/6, so code 9 lands at row 3,
    // column 1.
    ObjectRadios[static_cast<std::size_t>(i)] =
        AddRadio(ObjectBox, layout, ObjectGroup, "ObjectRadio%1", i, i % 6, i / 6);
  }
  connect(ObjectGroup, &QButtonGroup::idClicked, this, [this](int id) { ChooseObject(id); });
}

void TExtremumsuchen::BuildEventGroup(QGridLayout* layout) {
  EventBox->setObjectName("EventBox");
  KindGroup = new QButtonGroup(this);
  // Kinds fill columns of eight: kind 10 sits at row 2, column 1.
  for (int k = 0; k < kEventKindCount; ++k) AddKindRadio(layout, k, k % 8, k / 8);
}

QWidget* TExtremumsuchen::BuildSearchBox() {
  SearchBox = new QGroupBox(this);
  SearchBox->setObjectName("SearchBox");
  auto* grid = new QGridLayout(SearchBox);
  StepFields = BuildSearchStepFields(SearchBox, grid, settings_.Options, running_);

  UsePeriodCheck = new QCheckBox(SearchBox);
  UsePeriodCheck->setObjectName("UsePeriodCheck");
  UsePeriodCheck->setChecked(settings_.UsePeriod);
  BuildPeriodControls();
  grid->addWidget(UsePeriodCheck, 2, 0, 1, 2);
  grid->addWidget(ChangePeriodButton, 2, 2);
  grid->addWidget(PeriodLabel, 3, 0, 1, 3);
  TableCheck = new QCheckBox(SearchBox);
  TableCheck->setObjectName("TableCheck");
  TableCheck->setChecked(settings_.ResultsIntoTable);
  grid->addWidget(TableCheck, 4, 0, 1, 3);
  KeplerCheck = new QCheckBox(SearchBox);
  KeplerCheck->setObjectName("KeplerCheck");
  // Checked means Kepler elements, so the box shows the inverse of AsteroidDatabase, and its
  // handler stores the inverse back.
  KeplerCheck->setChecked(!settings_.AsteroidDatabase);
  grid->addWidget(KeplerCheck, 5, 0, 1, 3);
  ChangeAsteroidButton = new QPushButton(SearchBox);
  ChangeAsteroidButton->setObjectName("ChangeAsteroidButton");
  AsteroidLabel = new QLabel(SearchBox);
  AsteroidLabel->setObjectName("AsteroidLabel");
  grid->addWidget(ChangeAsteroidButton, 6, 0);
  grid->addWidget(AsteroidLabel, 6, 1, 1, 2);

  connect(UsePeriodCheck, &QCheckBox::toggled, this, [this](bool on) {
    settings_.UsePeriod = on;
    RefreshEnabling();
  });
  connect(TableCheck, &QCheckBox::toggled, this, [this](bool on) { settings_.ResultsIntoTable = on; });
  connect(KeplerCheck, &QCheckBox::toggled, this, [this](bool on) {
    settings_.AsteroidDatabase = !on;
    RefreshEnabling();
  });
  connect(ChangeAsteroidButton, &QPushButton::clicked, this, [this] {
    if (hooks_.ChangeAsteroid) hooks_.ChangeAsteroid(settings_.AsteroidDatabase);
    RefreshEnabling();
  });
  return SearchBox;
}

void TExtremumsuchen::ApplyLanguage() {
  ApplyFrameLanguage();
  ObjectBox->setTitle(Tr("Objekt wählen", "Select Object"));
  EventBox->setTitle(Tr("Ereignis wählen", "Select Event"));
  for (int i = 0; i < 12; ++i) {
    ObjectRadios[static_cast<std::size_t>(i)]->setText(Tr(kObjectCaptions[i].German, kObjectCaptions[i].English));
  }
  for (const TEventKindInfo& kind : EventKindRows()) {
    KindRadios[static_cast<std::size_t>(kind.Code)]->setText(Tr(kind.Caption.German, kind.Caption.English));
  }
  UsePeriodCheck->setText(Tr("Ephemeridenzeitraum verwenden", "Use ephemeris period"));
  TableCheck->setText(Tr("Ergebnisse in Tabelle", "Write results to sheet"));
  KeplerCheck->setText(Tr("Keplerelemente verwenden", "Use keplerian elements"));
  ChangeAsteroidButton->setText(Tr("Planetoid ändern", "Change asteroid"));
  SearchButton->setText(Tr("Suchen", "S&earch"));
  HandOverButton->setText(Tr("Schließen und Datum weiterverwenden", "Close and use time of event"));
}

void TExtremumsuchen::RefreshAsteroidLabel() {
  // In database mode an empty name means no asteroid. In Kepler mode the German placeholder means
  // none.
  const std::string name =
      settings_.AsteroidDatabase ? Call(hooks_.DatabaseAsteroidName, "") : Call(hooks_.AsteroidName, kNoAsteroid);
  // The no-asteroid name is German in every record; English shows its own words.
  if (name.empty() || name == kNoAsteroid) {
    AsteroidLabel->setText(Tr(kNoAsteroid, "No asteroid"));
  } else {
    AsteroidLabel->setText(QString::fromStdString(name));
  }
}

void TExtremumsuchen::RefreshEnabling() {
  ChangePeriodButton->setEnabled(settings_.UsePeriod && !running_);
  RefreshPeriodLabel();
  RefreshAsteroidLabel();
  const std::string asteroid =
      settings_.AsteroidDatabase ? Call(hooks_.DatabaseAsteroidName, "") : Call(hooks_.AsteroidName, kNoAsteroid);
  // Which test applies depends on the mode, matching how RefreshAsteroidLabel reads the same name.
  const bool asteroidChosen = settings_.AsteroidDatabase ? !asteroid.empty() : asteroid != kNoAsteroid;
  const bool cometLoaded = Call(hooks_.CometName, kNoComet) != kNoComet;
  const int body = CheckedObject();
  ObjectRadios[kAsteroid]->setEnabled(asteroidChosen);
  ObjectRadios[kComet]->setEnabled(cometLoaded);
  // If the checked body has become unusable, code 3 is chosen instead, which also filters the kind
  // radios again.
  if ((body == kAsteroid && !asteroidChosen) || (body == kComet && !cometLoaded)) ChooseObject(3);
  CheckPluto();
  // Hand-over needs a date from a run, no ephemeris period and no running search.
  HandOverButton->setEnabled(run_.CanHandOverDate() && !settings_.UsePeriod && !running_);
}

void TExtremumsuchen::CheckPluto() {
  // Julian centuries from MJD 51544.5 (J2000.0): MJD 88069.5 gives t = 1.0.
  const double t = (run_.Start.Mjd - 51544.5) / 36525.0;
  const bool inRange = DateInTheoryRange(context_.Selection, t);
  ObjectRadios[kPluto]->setEnabled(inRange);
  if (!inRange && CheckedObject() == kPluto) ChooseObject(kNeptune);
}

void TExtremumsuchen::ChooseObject(int body) {
  // An out-of-range or disabled code falls back to code 3.
  if (body < kSun || body > kComet || !ObjectRadios[static_cast<std::size_t>(body)]->isEnabled()) body = 3;
  ObjectRadios[static_cast<std::size_t>(body)]->setChecked(true);
  // Exactly the body's kinds: the others unchecked and disabled.
  for (int k = 0; k < kEventKindCount; ++k) {
    QRadioButton* radio = KindRadios[static_cast<std::size_t>(k)];
    const bool offered = EventKindOffered(body, k);
    if (!offered && radio->isChecked()) {
      // An exclusive QButtonGroup will not uncheck its checked button, so exclusivity is lifted
      // briefly. Afterwards no kind may be checked.
      KindGroup->setExclusive(false);
      radio->setChecked(false);
      KindGroup->setExclusive(true);
    }
    radio->setEnabled(offered);
  }
}

int TExtremumsuchen::CheckedObject() const { return ObjectGroup->checkedId(); }
int TExtremumsuchen::CheckedKind() const { return KindGroup->checkedId(); }

void TExtremumsuchen::Search() {
  if (running_) return;
  PrepareRun();
  run_.UsePeriod = settings_.UsePeriod;
  run_.ResultsIntoTable = settings_.ResultsIntoTable;
  if (hooks_.AsteroidElements) run_.Asteroid = hooks_.AsteroidElements();
  if (hooks_.CometElements) run_.Comet = hooks_.CometElements();
  run_.AsteroidName =
      settings_.AsteroidDatabase ? Call(hooks_.DatabaseAsteroidName, "") : Call(hooks_.AsteroidName, kNoAsteroid);
  run_.CometName = Call(hooks_.CometName, kNoComet);
  // The context gets the current database choice before SetContext, so the run uses what the
  // dialog shows.
  context_.AsteroidDatabase = settings_.AsteroidDatabase ? 1 : 0;
  // The database asteroid may have been changed in the dialog.
  if (hooks_.DatabaseAsteroidName) context_.AsteroidDatabaseFile = hooks_.DatabaseAsteroidName();
  run_.SetContext(context_);
  int answer = 0;
  RunWithProgress(0, [this, &answer] {
    // The last argument tells the run whether any kind is checked, since ChooseObject can leave
    // none checked.
    answer = run_.Run(StepFields.StepEdit->text().toStdString(), StepFields.RepetitionsEdit->text().toStdString(),
                      CheckedKind() >= 0);
  });
  TakeRunResults();
  if (answer == kEventAnswerUseDate) CheckPluto();
  RefreshEnabling();
}

int ShowEventSearchDialog(TEventSearchSettings& settings, const TObserverRecord& start, const TSearchContext& context,
                          TEventList& events, const TEventSearchHooks& hooks, TObserverRecord& handOver,
                          QWidget* parent) {
  // The event list is cleared before the dialog opens, so it holds only this session's results.
  events.Clear();
  TExtremumsuchen dialog(context, events, settings, start, hooks, parent);
  int result = dialog.exec();
  // Any result other than close or use-date, including reject, is reported as cancel.
  if (result != kEventDialogClose && result != kEventDialogUseDate) result = kEventDialogCancel;
  if (result != kEventDialogCancel) settings = dialog.Settings();
  if (result == kEventDialogUseDate) handOver = dialog.HandOverRecord();
  // Resets the global abort flag so a leftover request cannot stop later work.
  AbortRequested = 0;
  return result;
}

}  // namespace kvx
