/*
 * Builds a search dialog for one event kind over many asteroids or comets. The dialog also offers
 * a choice between file element lists and a database for the asteroids. Every outside action goes
 * through the optional hooks in hooks_, such as loading lists, picking ranges or databases and
 * supplying names and elements. An empty hook is skipped. The constructor builds the object, event
 * and search boxes, restores the radio choices from settings_, then applies texts and enabling.
 * Every selection change ends in RefreshEnabling, which keeps the asteroid radio and the range and
 * period labels in step with settings_. Search copies settings and hook data into run_ and runs it
 * under a progress display. ShowMultiObjectEventSearch copies the edited settings back only when
 * the dialog closes with kMultiEventDialogClose.
 */
#include "events/ui/multi_object_event_dialog.h"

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

#include "core/event_kinds.h"
#include "events/ui/event_dialog_parts.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"

namespace kvx {

namespace {

// The offered kinds, in the order of the radio buttons.
std::vector<int> OfferedKinds() {
  // The list follows EventKindRows order, so the radio layout and ApplyLanguage both walk the same
  // sequence.
  std::vector<int> kinds;
  for (const TEventKindInfo& kind : EventKindRows()) {
    if (kind.OfferedForLists()) kinds.push_back(kind.Code);
  }
  return kinds;
}

// An empty hook yields an empty list, so callers can take its size without checking the hook.
std::vector<std::string> Names(const std::function<std::vector<std::string>()>& f) {
  return f ? f() : std::vector<std::string>{};
}

// A range as shown: first + 1, "-", last + 1 of the entries it covers.
QString RangeText(const TFileRange& range, std::int32_t count) {
  // Range text is computed against the current list length. For example, a stored range of 0 to 9
  // over 50 names shows "1-10", and a range that clamps to nothing shows "0".
  const TClampedRange c = ClampFileRange(range, count);
  if (c.Empty) return QStringLiteral("0");
  return QString("%1-%2").arg(c.First + 1).arg(c.Last + 1);
}

}  // namespace

// A kind is offered only when it has a row and that row says it is offered, so an unknown code
// gives false.
bool MultiObjectEventKindOffered(int kind) {
  const TEventKindInfo* info = EventKindInfo(kind);
  return info != nullptr && info->OfferedForLists();
}

TExtremumlistsuchen::TExtremumlistsuchen(const TSearchContext& context, TEventList& events,
                                         const TMultiObjectEventSettings& settings, TMultiObjectEventHooks hooks,
                                         QWidget* parent)
    : TEventSearchDialogOf(context, events, settings, std::move(hooks), parent) {
  SetHelpContext(this, kHelpTopicSeveralObjects);
  setObjectName("Extremumlistsuchen");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(BuildObjectBox());
  top->addWidget(BuildEventBox(), 1);
  layout->addLayout(top);
  layout->addLayout(BuildSearchAndListRow(BuildSearchBox()));

  layout->addLayout(BuildButtonRow(nullptr));

  // The radio buttons from the options.
  if (settings_.Options.ObjectCode == search_kind::kAsteroid) AsteroidRadio->setChecked(true);
  if (settings_.Options.ObjectCode == search_kind::kComet) CometRadio->setChecked(true);
  // KindRadios is indexed by kind code, and the check keeps unoffered codes from being used as an
  // index.
  if (MultiObjectEventKindOffered(settings_.Options.EventKind)) {
    KindRadios[settings_.Options.EventKind]->setChecked(true);
  }
  ApplyLanguage();
  RefreshEnabling();
}

QWidget* TExtremumlistsuchen::BuildObjectBox() {
  ObjectBox = new QGroupBox(this);
  ObjectBox->setObjectName("ObjectBox");
  auto* grid = new QGridLayout(ObjectBox);
  ObjectGroup = new QButtonGroup(this);
  AsteroidRadio = new QRadioButton(ObjectBox);
  AsteroidRadio->setObjectName("AsteroidRadio");
  CometRadio = new QRadioButton(ObjectBox);
  CometRadio->setObjectName("CometRadio");
  ObjectGroup->addButton(AsteroidRadio, search_kind::kAsteroid);
  ObjectGroup->addButton(CometRadio, search_kind::kComet);
  AsteroidSelectButton = new QPushButton(ObjectBox);
  AsteroidSelectButton->setObjectName("AsteroidSelectButton");
  CometSelectButton = new QPushButton(ObjectBox);
  CometSelectButton->setObjectName("CometSelectButton");
  AsteroidRangeLabel = new QLabel(ObjectBox);
  AsteroidRangeLabel->setObjectName("AsteroidRangeLabel");
  CometRangeLabel = new QLabel(ObjectBox);
  CometRangeLabel->setObjectName("CometRangeLabel");
  KeplerCheck = new QCheckBox(ObjectBox);
  KeplerCheck->setObjectName("KeplerCheck");
  // The check box means the opposite of AsteroidDatabase: checked means the file elements are
  // used.
  KeplerCheck->setChecked(!settings_.AsteroidDatabase);
  grid->addWidget(AsteroidRadio, 0, 0);
  grid->addWidget(AsteroidSelectButton, 0, 1);
  grid->addWidget(AsteroidRangeLabel, 0, 2);
  grid->addWidget(CometRadio, 1, 0);
  grid->addWidget(CometSelectButton, 1, 1);
  grid->addWidget(CometRangeLabel, 1, 2);
  grid->addWidget(KeplerCheck, 2, 0, 1, 3);
  connect(AsteroidSelectButton, &QPushButton::clicked, this, [this] { SelectObjects(true); });
  connect(CometSelectButton, &QPushButton::clicked, this, [this] { SelectObjects(false); });
  // Toggling the box switches the data source and refreshes the dialog through SetDatabase.
  connect(KeplerCheck, &QCheckBox::toggled, this, [this](bool on) { SetDatabase(!on); });
  return ObjectBox;
}

QWidget* TExtremumlistsuchen::BuildEventBox() {
  EventBox = new QGroupBox(this);
  EventBox->setObjectName("EventBox");
  auto* grid = new QGridLayout(EventBox);
  KindGroup = new QButtonGroup(this);
  int n = 0;
  for (int kind : OfferedKinds()) {
    // Offered kinds fill columns of seven, placed by n % 7 and n / 7. For example, the ninth kind
    // (n = 8) gets 1 and 1.
    AddKindRadio(grid, kind, n % 7, n / 7);
    ++n;
  }
  return EventBox;
}

QWidget* TExtremumlistsuchen::BuildSearchBox() {
  SearchBox = new QGroupBox(this);
  SearchBox->setObjectName("SearchBox");
  auto* grid = new QGridLayout(SearchBox);
  // running_ is passed along so the step fields can follow the search state.
  StepFields = BuildSearchStepFields(SearchBox, grid, settings_.Options, running_);
  BuildPeriodControls();
  grid->addWidget(ChangePeriodButton, 2, 0);
  grid->addWidget(PeriodLabel, 2, 1, 1, 2);
  return SearchBox;
}

void TExtremumlistsuchen::ApplyLanguage() {
  ApplyFrameLanguage();
  ObjectBox->setTitle(Tr("Objekt und Datenquelle wählen", "Select object and data source"));
  EventBox->setTitle(Tr("Ereignis wählen", "Select event"));
  AsteroidRadio->setText(Tr("&Planetoiden", "Asteroids"));
  CometRadio->setText(Tr("&Kometen", "Comets"));
  AsteroidSelectButton->setText(Tr("Auswählen", "Select"));
  CometSelectButton->setText(Tr("Auswählen", "Select"));
  KeplerCheck->setText(Tr("Keplerelemente für Planetoiden verwenden", "Use keplerian elements for Asteroids"));
  for (int kind : OfferedKinds()) {
    const TEventText& caption = EventKindInfo(kind)->SeveralObjectsCaption();  // an offered kind
    KindRadios[static_cast<std::size_t>(kind)]->setText(Tr(caption.German, caption.English));
  }
  SearchButton->setText(Tr("&Suchen", "S&earch"));
}

void TExtremumlistsuchen::PrepareShowing() {
  // Runs only when the hook is set.
  if (hooks_.LoadElementLists) hooks_.LoadElementLists();
}

std::vector<std::string> TExtremumlistsuchen::DatabaseFiles() const { return Names(hooks_.DatabaseFiles); }

void TExtremumlistsuchen::SetDatabase(bool database) {
  settings_.AsteroidDatabase = database;
  // Switching to the database with no database files yet opens the database selection at once.
  if (database && DatabaseFiles().empty() && hooks_.SelectDatabaseAsteroids) hooks_.SelectDatabaseAsteroids();
  RefreshEnabling();
}

void TExtremumlistsuchen::SelectObjects(bool asteroids) {
  // In database mode the asteroid Select button picks databases, and otherwise it picks a file
  // range through SelectRange.
  if (asteroids && settings_.AsteroidDatabase) {
    if (hooks_.SelectDatabaseAsteroids) hooks_.SelectDatabaseAsteroids();
  } else if (hooks_.SelectRange) {
    // A reference, so an accepted selection is written straight into settings_.Ranges.
    TFileRange& range = asteroids ? settings_.Ranges.AsteroidFile : settings_.Ranges.CometFile;
    const std::vector<std::string> names = Names(asteroids ? hooks_.AsteroidNames : hooks_.CometNames);
    // The dialog starts on the entries the stored range stands for.
    const TClampedRange shown = ClampFileRange(range, static_cast<std::int32_t>(names.size()));
    // An empty clamped range opens the picker on the whole list: 0 to size - 1, or 0 to -1 when
    // there are no names.
    std::int32_t first = shown.Empty ? 0 : shown.First;
    std::int32_t last = shown.Empty ? static_cast<std::int32_t>(names.size()) - 1 : shown.Last;
    // The stored range changes only when the hook reports acceptance.
    if (hooks_.SelectRange(first, last, names)) range = TFileRange{first, last};
  }
  RefreshEnabling();
}

void TExtremumlistsuchen::RefreshRangeLabels() {
  if (settings_.AsteroidDatabase) {
    // In database mode the label shows how many database files there are, not a range.
    AsteroidRangeLabel->setText(QString::number(DatabaseFiles().size()));
  } else {
    AsteroidRangeLabel->setText(
        RangeText(settings_.Ranges.AsteroidFile, static_cast<std::int32_t>(Names(hooks_.AsteroidNames).size())));
  }
  CometRangeLabel->setText(
      RangeText(settings_.Ranges.CometFile, static_cast<std::int32_t>(Names(hooks_.CometNames).size())));
}

void TExtremumlistsuchen::RefreshEnabling() {
  // Asteroids are unavailable only in database mode with no database files. File mode always
  // counts as available.
  const bool asteroidsAvailable = !(settings_.AsteroidDatabase && DatabaseFiles().empty());
  if (!asteroidsAvailable && AsteroidRadio->isChecked()) {
    // An exclusive QButtonGroup refuses to uncheck its checked button, so exclusivity is lifted
    // for the uncheck and then restored.
    ObjectGroup->setExclusive(false);
    AsteroidRadio->setChecked(false);
    ObjectGroup->setExclusive(true);
  }
  // The radio is also disabled while a search runs.
  AsteroidRadio->setEnabled(asteroidsAvailable && !running_);
  RefreshRangeLabels();
  RefreshPeriodLabel();
}

void TExtremumlistsuchen::Search() {
  // A second Search during a run does nothing.
  if (running_) return;
  PrepareRun();
  // Read before the run starts, and -1 when neither object radio is checked. The run only receives
  // whether an object is chosen.
  const int object = ObjectGroup->checkedId();
  run_.Ranges = settings_.Ranges;
  run_.AsteroidDatabase = settings_.AsteroidDatabase;
  run_.Source.AsteroidCount = static_cast<std::int32_t>(Names(hooks_.AsteroidNames).size());
  run_.Source.CometCount = static_cast<std::int32_t>(Names(hooks_.CometNames).size());
  run_.Source.AsteroidAt = hooks_.AsteroidAt;
  run_.Source.CometAt = hooks_.CometAt;
  // The counts, element accessors and database file names are taken as they are now, when the
  // search starts.
  run_.Source.DatabaseFiles = DatabaseFiles();
  run_.SetContext(context_);
  RunWithProgress(100, [this, object] {
    // The step and repetition texts are passed unparsed, and the run itself handles their
    // checking.
    run_.Run(object >= 0, StepFields.StepEdit->text().toStdString(), StepFields.RepetitionsEdit->text().toStdString(),
             KindGroup->checkedId() >= 0);
  });
  TakeRunResults();
}

int ShowMultiObjectEventSearch(TMultiObjectEventSettings& settings, const TSearchContext& context, TEventList& events,
                               const TMultiObjectEventHooks& hooks, QWidget* parent) {
  // Any previous results are dropped before the dialog opens.
  events.Clear();
  TExtremumlistsuchen dialog(context, events, settings, hooks, parent);
  // Every exec() result other than kMultiEventDialogClose is reported as cancel, and only close
  // copies the dialog's settings back.
  const int result = dialog.exec() == kMultiEventDialogClose ? kMultiEventDialogClose : kMultiEventDialogCancel;
  if (result != kMultiEventDialogCancel) settings = dialog.Settings();
  // Clears the shared abort flag so that the next search does not start already cancelled.
  AbortRequested = 0;
  return result;
}

}  // namespace kvx
