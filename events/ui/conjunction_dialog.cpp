/*
 * Runs a dialog that searches conjunctions of two chosen objects (mode 0) or computes a table of
 * their angular separations (mode 1), keeping its settings in the shared TConjunctionSearchRun.
 * Build lays out the widgets and wires each control to write its setting into run_ at once.
 * Activate pulls a snapshot of the main window's state through hooks_.Read into window_ and fills
 * the controls from run_. ReadWindow copies that snapshot into run_ and its search context again
 * before each run and after each hook that may change it. StartClick reads the chosen objects,
 * runs through run_, then refreshes the result list and the Pluto radios.
 */
#include "events/ui/conjunction_dialog.h"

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
#include <QVBoxLayout>

#include "core/input_checks.h"
#include "core/records.h"
#include "core/time_scales.h"
#include "events/conjunction_stars.h"
#include "events/ui/event_dialog_parts.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/dialog_rows.h"
#include "platform/qt/language_text.h"
#include "theories/planet_positions.h"

namespace kvx {

namespace {

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// Ten significant digits in %g style: 0.5 shows as 0.5, and very large or very small values switch
// to exponent form.
QString Number(double value) { return QString::number(value, 'g', 10); }

// Captions of the first group (index 1..13) and the second (0..11).
constexpr const char* kFirstCaptions[14][2] = {
    {"", ""},
    {"Me&rkur", "Me&rcury"},
    {"&Venus", "&Venus"},
    {"M&ars", "M&ars"},
    {"&Jupiter", "&Jupiter"},
    {"&Saturn", "&Saturn"},
    {"&Uranus", "&Uranus"},
    {"&Neptun", "&Neptune"},
    {"P&luto", "P&luto"},
    {"Mon&d", "Moon"},
    {"&Planetoid", "Asteroid"},
    {"&Komet", "&Comet"},
    {"Stern", "Star"},
    {"Benutzerdefiniert", "User catalogue"},
};
// Indexed by the second group's ids, so the Sun at 0 exists only here; the first group starts at
// id 1 and leaves its entry 0 empty.
constexpr const char* kSecondCaptions[12][2] = {
    {"Sonne", "Sun"},       {"Merkur", "Mercury"}, {"Venus", "Venus"},        {"Mars", "Mars"},
    {"Jupiter", "Jupiter"}, {"Saturn", "Saturn"},  {"Uranus", "Uranus"},      {"Neptun", "Neptune"},
    {"Pluto", "Pluto"},     {"Mond", "Moon"},      {"Planetoid", "Asteroid"}, {"Komet", "Comet"},
};

// A box titled `title` holding the radio buttons of the ids `first` to
// `last`, captioned from `captions` by id, named `namePattern` with %1 the
// id and `rows` to a column; the buttons join `group`.
QGroupBox* ObjectRadioBox(const QString& title, QWidget* parent, QButtonGroup* group, const char* const (*captions)[2],
                          int first, int last, int rows, const char* namePattern) {
  auto* box = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(box);
  for (int i = first; i <= last; ++i) {
    auto* radio = new QRadioButton(Tr(captions[i][0], captions[i][1]), box);
    radio->setObjectName(QString(namePattern).arg(i));
    // The group id is the object id, which checkedId() returns and FirstRadio and SecondRadio look
    // up.
    group->addButton(radio, i);
    // Buttons fill columns top to bottom; the first group's ids 1 to 13 at 7 rows put ids 1 to 7
    // in column 0 and ids 8 to 13 in column 1.
    grid->addWidget(radio, (i - first) % rows, (i - first) / rows);
  }
  return box;
}

}  // namespace

TKonjunktionsuchen::TKonjunktionsuchen(std::uint8_t mode, TConjunctionSearchRun& run, TConjunctionDialogHooks hooks,
                                       QWidget* parent)
    : QDialog(parent), mode_(mode), run_(run), hooks_(std::move(hooks)) {
  SetHelpContext(this, kHelpTopicConjunctions);
  setObjectName("TKonjunktionsuchen");
  // Build must come before Activate, which fills the widgets Build creates.
  Build();
  Activate();
}

QRadioButton* TKonjunktionsuchen::FirstRadio(int index) const {
  // The button registered under that id, or null when no button has it.
  return qobject_cast<QRadioButton*>(first_->button(index));
}
QRadioButton* TKonjunktionsuchen::SecondRadio(int index) const {
  return qobject_cast<QRadioButton*>(second_->button(index));
}

void TKonjunktionsuchen::Build() {
  setWindowTitle(mode_ == 0 ? Tr("Konjunktionen suchen", "Find conjunctions")
                            : Tr("Winkelabstände berechnen", "Compute angular separation"));
  auto* layout = new QVBoxLayout(this);
  controls_ = new QWidget(this);
  auto* top = new QHBoxLayout(controls_);
  top->setContentsMargins(0, 0, 0, 0);

  first_ = new QButtonGroup(this);
  top->addWidget(
      ObjectRadioBox(Tr("Erstes Objekt", "First object"), controls_, first_, kFirstCaptions, 1, 13, 7, "First%1"));
  second_ = new QButtonGroup(this);
  top->addWidget(
      ObjectRadioBox(Tr("Zweites Objekt", "Second object"), controls_, second_, kSecondCaptions, 0, 11, 6, "Second%1"));

  auto* right = new QVBoxLayout;
  auto* kindBox = new QGroupBox(Tr("Welche Konjunktionen suchen?", "Which conjunctions?"), controls_);
  kind_ = AddConjunctionKindButtons(kindBox, this, "Kind%1");
  // Id 1 selects longitude and id 2 the smallest separation; any other id clears both flags.
  // Activate maps the flags back to the same ids.
  connect(kind_, &QButtonGroup::idClicked, this, [this](int id) {
    run_.Options.InLongitude = id == 1 ? 1 : 0;
    run_.Options.SmallestSeparation = id == 2 ? 1 : 0;
  });
  right->addWidget(kindBox);

  auto* fields = new QGridLayout;
  step_ = new QLineEdit(controls_);
  step_->setObjectName("StepEdit");
  repetitions_ = new QLineEdit(controls_);
  repetitions_->setObjectName("RepetitionsEdit");
  limit_ = new QLineEdit(controls_);
  limit_->setObjectName("LimitEdit");
  limit_->setMinimumWidth(70);
  AddCaptionedField(fields, 0, 0, Tr("Abstand für Interpolation (Tage)", "Step (days)"), step_);
  AddCaptionedField(fields, 1, 0, Tr("Wiederholungen", "Repetitions"), repetitions_);
  fields->addWidget(new QLabel(Tr("Nur Konjunktionen enger als", "Show only conjuctions closer than"), controls_), 2,
                    0);
  auto* limitRow = new QHBoxLayout;
  limitRow->addWidget(limit_);
  limitRow->addWidget(new QLabel(Tr("° zeigen", "degrees"), controls_));
  fields->addLayout(limitRow, 2, 1);
  // Each field is parsed only when editing ends; LeaveStepField, LeaveRepetitionsField and
  // LimitExit decide what is stored.
  connect(step_, &QLineEdit::editingFinished, this, [this] { LeaveStepField(Text(step_), run_.Options.Step); });
  connect(repetitions_, &QLineEdit::editingFinished, this,
          [this] { LeaveRepetitionsField(Text(repetitions_), run_.Options.Repetitions); });
  connect(limit_, &QLineEdit::editingFinished, this, [this] { LimitExit(); });
  right->addLayout(fields);

  auto* starRow = new QHBoxLayout;
  star_text_ = new QLineEdit(controls_);
  star_text_->setObjectName("StarEdit");
  star_name_ = new QLabel(controls_);
  star_name_->setObjectName("StarName");
  starRow->addWidget(new QLabel(Tr("Stern:", "Star:"), controls_));
  starRow->addWidget(star_text_);
  starRow->addWidget(star_name_, 1);
  connect(star_text_, &QLineEdit::textChanged, this, [this](const QString& text) { StarTextChanged(text); });
  right->addLayout(starRow);

  auto* userRow = new QHBoxLayout;
  user_button_ = new QPushButton(Tr("&Benutzerkatalog", "&User catalogue"), controls_);
  user_button_->setObjectName("UserCatalogueButton");
  user_name_ = new QLabel(controls_);
  user_name_->setObjectName("UserObjectName");
  userRow->addWidget(user_button_);
  userRow->addWidget(user_name_, 1);
  connect(user_button_, &QPushButton::clicked, this, [this] {
    // The pick works on a local copy, so a refused pick leaves UserObjectNumber unchanged; a new
    // object can change which radios are enabled.
    std::int32_t number = run_.UserObjectNumber;
    if (hooks_.PickUserObject && hooks_.PickUserObject(number)) {
      run_.UserObjectNumber = number;
      SetUserObjectState();
      SetObjectRadios();
    }
  });
  right->addLayout(userRow);

  table_ = new QCheckBox(Tr("Tabelle erzeugen", "Write results to sheet"), controls_);
  table_->setObjectName("TableCheck");
  period_ = new QCheckBox(Tr("Ephemeridenzeitraum verwenden", "Use ephemeris period"), controls_);
  period_->setObjectName("PeriodCheck");
  topocentric_ = new QCheckBox(Tr("Topozentrische Koordinaten", "Topocentric coordinates"), controls_);
  topocentric_->setObjectName("TopocentricCheck");
  kepler_ = new QCheckBox(Tr("Keplerelemente verwenden", "Use keplerian elements"), controls_);
  kepler_->setObjectName("KeplerCheck");
  for (QCheckBox* box : {table_, period_, topocentric_, kepler_}) right->addWidget(box);
  connect(table_, &QCheckBox::toggled, this, [this](bool on) { run_.ResultsIntoTable = on; });
  connect(period_, &QCheckBox::toggled, this, [this](bool on) { run_.UsePeriod = on; });
  connect(topocentric_, &QCheckBox::toggled, this, [this](bool on) { run_.Options.Topocentric = on ? 1 : 0; });
  connect(kepler_, &QCheckBox::toggled, this, [this](bool on) {
    // The box means Keplerian elements, so checking it sets AsteroidDatabase to 0 and unchecking
    // sets it to 1. The asteroid name and radio availability then follow the new source.
    run_.Context().AsteroidDatabase = on ? 0 : 1;
    UseAsteroidSource();
    SetObjectRadios();
  });

  auto* buttonsRow = new QGridLayout;
  struct Action {
    const char* german;
    const char* english;
    const char* name;
    std::function<void()> run;
  };
  const Action actions[] = {
      {"Vorgaben", "Defaults", "DefaultsButton",
       [this] {
         SetSearchDefaults(run_.Options);
         step_->setText(Number(run_.Options.Step));
         repetitions_->setText(QString::number(run_.Options.Repetitions));
         // Unchecking fires the toggled handler, which also clears run_.Options.Topocentric.
         topocentric_->setChecked(false);
       }},
      {"Zeitraum &ändern...", "Change period...", "PeriodButton",
       [this] {
         if (hooks_.ChangePeriod) hooks_.ChangePeriod();
         // The hook may change the main window's state, so the snapshot is read again afterwards.
         ReadWindow();
       }},
      {"Planetoid ändern", "Change Asteroid", "AsteroidButton",
       [this] {
         if (hooks_.ChangeAsteroid) hooks_.ChangeAsteroid();
         ReadWindow();
         // A new asteroid can change whether the asteroid radios are enabled.
         SetObjectRadios();
       }},
      {"&Filter ändern...", "Change &filter...", "FilterButton",
       [this] {
         if (hooks_.ChangeFilter) hooks_.ChangeFilter();
         ReadWindow();
       }},
  };
  int column = 0;
  for (const Action& action : actions) {
    auto* button = new QPushButton(Tr(action.german, action.english), controls_);
    button->setObjectName(action.name);
    connect(button, &QPushButton::clicked, this, action.run);
    // Four buttons in two columns over rows 0 and 1; the filter label sits below them in row 2,
    // second column.
    buttonsRow->addWidget(button, column / 2, column % 2);
    ++column;
  }
  filter_label_ = new QLabel(Tr("gefiltert", "filtered"), controls_);
  filter_label_->setObjectName("FilterLabel");
  buttonsRow->addWidget(filter_label_, 2, 1);
  right->addLayout(buttonsRow);
  right->addStretch(1);
  top->addLayout(right);
  layout->addWidget(controls_);

  auto* resultBox = new QGroupBox(Tr("Suchergebnisse", "Results"), this);
  resultBox->setObjectName("ResultsBox");
  auto* resultLayout = new QHBoxLayout(resultBox);
  results_ = new QListWidget(resultBox);
  results_->setObjectName("ResultList");
  resultLayout->addWidget(results_, 1);
  auto* listButtons = new QVBoxLayout;
  auto* clear = new QPushButton(Tr("Löschen", "Clear"), resultBox);
  clear->setObjectName("ClearButton");
  auto* remove = new QPushButton(Tr("Entfernen", "Remove"), resultBox);
  remove->setObjectName("RemoveButton");
  connect(clear, &QPushButton::clicked, this, [this] {
    run_.ClearList();
    RefreshList();
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // currentRow() is -1 with nothing selected; the list is redrawn only when RemoveLine reports a
    // removal.
    if (run_.RemoveLine(results_->currentRow())) RefreshList();
  });
  listButtons->addWidget(clear);
  listButtons->addWidget(remove);
  listButtons->addStretch(1);
  resultLayout->addLayout(listButtons);
  layout->addWidget(resultBox, 1);

  auto* bottom = new QHBoxLayout;
  start_ = new QPushButton(mode_ == 0 ? Tr("&Suchen", "&Search") : Tr("&Berechnen", "Com&pute"), this);
  start_->setObjectName("StartButton");
  start_->setDefault(true);
  auto* close = new QPushButton(Tr("S&chließen", "Close"), this);
  close->setObjectName("CloseButton");
  auto* cancel = new QPushButton(Tr("&Abbruch", "&Cancel"), this);
  cancel->setObjectName("CancelButton");
  use_date_ = new QPushButton(Tr("Schließen und Datum weiterverwenden", "Close and use time of event"), this);
  use_date_->setObjectName("UseDateButton");
  connect(start_, &QPushButton::clicked, this, [this] { StartClick(); });
  connect(close, &QPushButton::clicked, this, [this] { done(kConjunctionClose); });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kConjunctionCancel); });
  connect(use_date_, &QPushButton::clicked, this, [this] { done(kConjunctionUseDate); });
  help_ = new QPushButton(this);
  help_->setObjectName("HelpButton");
  ApplyDialogButtonLanguage(nullptr, help_);  // German only: hidden in English
  ConnectHelpButton(this, help_);
  for (QPushButton* b : {start_, close, cancel, use_date_, help_}) bottom->addWidget(b);
  layout->addLayout(bottom);
}

// Copies the snapshot into run_ and its search context; Topocentric comes from run_.Options, not
// from the window.
void TKonjunktionsuchen::ReadWindow() {
  if (hooks_.Read) window_ = hooks_.Read();
  TSearchContext& context = run_.Context();
  context.StarAt = CatalogueStarLookup(window_.Catalogue);
  // With no catalogue loaded, the star count is 0.
  context.StarCount = window_.Catalogue ? window_.Catalogue->Count() : 0;
  context.UserObjects = window_.UserObjects;
  context.Topocentric = run_.Options.Topocentric;
  run_.Asteroid = window_.Asteroid;
  run_.Comet = window_.Comet;
  UseAsteroidSource();
  run_.CometName = window_.CometName;
  run_.Filter = window_.Filter;
  run_.Period = window_.Period;
  run_.End = window_.End;
  run_.TableStep = window_.TableStep;
  ShowFilterState();
}

// Sets the database file and takes the asteroid name from the database or from the window, by the
// context's AsteroidDatabase flag.
void TKonjunktionsuchen::UseAsteroidSource() {
  TSearchContext& context = run_.Context();
  const bool database = context.AsteroidDatabase != 0;
  context.AsteroidDatabaseFile = window_.DatabaseAsteroidFile;
  run_.AsteroidName = database ? window_.DatabaseAsteroidName : window_.AsteroidName;
}

void TKonjunktionsuchen::Activate() {
  if (hooks_.Read) window_ = hooks_.Read();
  // The star catalogue is loaded on first need.
  if (!window_.Catalogue && hooks_.EnsureStarCatalogue && hooks_.EnsureStarCatalogue() && hooks_.Read) {
    window_ = hooks_.Read();
  }
  ReadWindow();
  // A stored limit is replaced by what ValidSeparationLimit returns before it is shown.
  run_.SeparationLimit = ValidSeparationLimit(run_.SeparationLimit);
  limit_->setText(Number(run_.SeparationLimit));
  step_->setText(Number(run_.Options.Step));
  repetitions_->setText(QString::number(run_.Options.Repetitions));
  // setChecked fires the toggled handlers only when a state changes; they write back equivalent
  // values, and the Kepler box also refreshes the asteroid source and radios.
  table_->setChecked(run_.ResultsIntoTable);
  period_->setChecked(run_.UsePeriod);
  topocentric_->setChecked(run_.Options.Topocentric != 0);
  kepler_->setChecked(run_.Context().AsteroidDatabase == 0);

  const std::int32_t stars = window_.Catalogue ? window_.Catalogue->Count() : 0;
  // Brings the stored star number to one that ValidStarNumber accepts for a catalogue of this
  // size, with 0 stars when none is loaded.
  run_.StarNumber = ValidStarNumber(run_.StarNumber, stars);
  run_.StarName = window_.Catalogue ? CatalogueStarName(*window_.Catalogue, run_.StarNumber) : std::string();
  star_name_->setText(QString::fromStdString(run_.StarName));
  SetUserObjectState();

  // InLongitude wins when both flags are set: it gives 1, otherwise SmallestSeparation gives 2,
  // otherwise 0.
  const int kind = run_.Options.InLongitude != 0 ? 1 : run_.Options.SmallestSeparation != 0 ? 2 : 0;
  kind_->button(kind)->setChecked(true);
  // The enabled states must be set before SetObjectRadios checks a radio, because it falls back
  // when a radio is disabled.
  CheckPlutoDate();
  SetObjectRadios();
  RefreshList();
  use_date_->setEnabled(run_.CanHandOverDate());
}

// User object numbers are 1-based: number 3 in a catalogue of 5 is valid and names entry index 2.
// A warning appears only when the catalogue has entries and a nonzero number lies outside
// 1..count. With no catalogue the number is kept, but its radio is disabled.
void TKonjunktionsuchen::SetUserObjectState() {
  const int count = window_.UserObjects != nullptr ? window_.UserObjects->Count() : 0;
  const std::int32_t number = run_.UserObjectNumber;
  const bool inList = number >= 1 && number <= count;
  if (count > 0 && number != 0 && !inList) {
    ShowMessage("Das gewählte Objekt ist nicht im Benutzerkatalog; bitte wählen Sie ein anderes.",
                "The chosen object is not in the user catalogue; please choose another one.", MessageIcon::Warning);
  }
  run_.UserObjectName = inList ? ObjectNameByIndex(window_.UserObjects, number - 1) : std::string();
  user_name_->setText(QString::fromStdString(run_.UserObjectName));
  FirstRadio(search_kind::kUserObject)->setEnabled(inList);
  // The button needs both the hook and a nonempty catalogue.
  user_button_->setEnabled(static_cast<bool>(hooks_.PickUserObject) && count > 0);
  if (!hooks_.PickUserObject) {
    user_button_->setToolTip(Tr("Die Auswahl aus dem Benutzerkatalog ist noch nicht verfügbar.",
                                "Choosing from the user catalogue is not available yet."));
  }
}

void TKonjunktionsuchen::CheckPlutoDate() {
  // The date checked is the ephemeris period's when UsePeriod is set, otherwise the search start.
  const TObserverRecord& date = run_.UsePeriod ? run_.Period : run_.Start;
  TTheorySelection selection = run_.Context().Selection;
  // With FastSearch, the range test uses a copy with byte 0 cleared; the context's selection is
  // unchanged.
  if (run_.Context().FastSearch != 0) selection.bytes[0] = 0;
  const bool pluto = DateInTheoryRange(selection, JulianCenturiesJ2000(MjdToJd(date.Mjd)));
  FirstRadio(search_kind::kPluto)->setEnabled(pluto);
  SecondRadio(search_kind::kPluto)->setEnabled(pluto);
}

void TKonjunktionsuchen::SetObjectRadios() {
  // Availability depends on the source: a nonempty database file name when the database is used,
  // otherwise the window's AsteroidAvailable flag.
  const bool asteroid =
      run_.Context().AsteroidDatabase != 0 ? !window_.DatabaseAsteroidFile.empty() : window_.AsteroidAvailable;
  FirstRadio(search_kind::kAsteroid)->setEnabled(asteroid);
  SecondRadio(search_kind::kAsteroid)->setEnabled(asteroid);
  FirstRadio(search_kind::kComet)->setEnabled(window_.CometAvailable);
  SecondRadio(search_kind::kComet)->setEnabled(window_.CometAvailable);
  // Only the first group has a star radio, enabled when a catalogue is loaded and a star number of
  // at least 1 is set.
  FirstRadio(search_kind::kStar)->setEnabled(window_.Catalogue != nullptr && run_.StarNumber >= 1);

  const int first = run_.Options.FirstObject;
  if (first >= 1 && first <= 13) {
    QRadioButton* radio = FirstRadio(first);
    (radio->isEnabled() || first <= search_kind::kMoon ? radio : FirstRadio(1))->setChecked(true);
  }
  const int second = run_.Options.SecondObject;
  if (second == 0) {
    SecondRadio(0)->setChecked(true);
  } else if (second >= 1 && second <= 11) {
    // On a clash the first group moves to id 2 if the second object is 1, otherwise to id 1.
    if (first_->checkedId() == second) {
      FirstRadio(second == 1 ? 2 : 1)->setChecked(true);
    } else {
      QRadioButton* radio = SecondRadio(second);
      (radio->isEnabled() ? radio : SecondRadio(0))->setChecked(true);
    }
  }
}

void TKonjunktionsuchen::ShowFilterState() { filter_label_->setVisible(window_.Filter.Active()); }

void TKonjunktionsuchen::RefreshList() {
  results_->clear();
  // Only the first member of each pair is shown, in run_'s order, so list rows match the indices
  // RemoveLine takes.
  for (const auto& line : run_.ListLines) results_->addItem(QString::fromStdString(line.first));
}

void TKonjunktionsuchen::ReadObjects() {
  // checkedId() is -1 when nothing is checked; the tests then keep the stored objects, since
  // first-group ids start at 1 and second-group ids at 0.
  if (first_->checkedId() >= 1) run_.Options.FirstObject = static_cast<std::uint8_t>(first_->checkedId());
  if (second_->checkedId() >= 0) run_.Options.SecondObject = static_cast<std::uint8_t>(second_->checkedId());
  run_.Options.Topocentric = topocentric_->isChecked() ? 1 : 0;
  run_.Context().Topocentric = run_.Options.Topocentric;
}

void TKonjunktionsuchen::StarTextChanged(const QString& text) {
  if (!window_.Catalogue) return;
  const std::int32_t index = FindStarByText(*window_.Catalogue, text.toStdString());
  // An index below 1 means no match, and the current star stays; it also stays when the star is
  // marked unusable.
  if (index < 1) return;
  if (!window_.Catalogue->Star(index).Usable) {
    ShowMessage("Dieser Stern ist im Katalog als unbrauchbar markiert.",
                "This star is marked unusable in the catalogue.", MessageIcon::Warning);
    return;
  }
  run_.StarNumber = index;
  run_.StarName = CatalogueStarName(*window_.Catalogue, index);
  star_name_->setText(QString::fromStdString(run_.StarName));
}

bool TKonjunktionsuchen::LimitExit() {
  std::string text = Text(limit_);
  double value = run_.SeparationLimit;
  // CheckMinimalDistanceInput may rewrite text; the field shows that text only on rejection, and
  // only an accepted value replaces SeparationLimit.
  const bool accepted = CheckMinimalDistanceInput(text, value);
  if (accepted) run_.SeparationLimit = value;
  limit_->setText(accepted ? limit_->text() : QString::fromStdString(text));
  return accepted;
}

void TKonjunktionsuchen::SetRunning(bool running) {
  running_ = running;
  // Disabling controls_ disables every option control through their common parent; the loop below
  // disables the remaining push buttons except start_, so start_ can still stop a table run in
  // mode 1.
  controls_->setEnabled(!running);
  // The buttons outside the option controls (results and closing); the
  // option controls keep their own states under the disabled parent.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button != start_ && !controls_->isAncestorOf(button)) button->setEnabled(!running);
  }
  help_->setEnabled(!running);
  if (mode_ == 1) {
    start_->setText(running ? Tr("&Berechnung anhalten", "&Stop calculation") : Tr("&Berechnen", "Com&pute"));
  }
  // The loop above re-enables use_date_ unconditionally after a run; this restricts it to when
  // run_ can hand over a date.
  if (!running) use_date_->setEnabled(run_.CanHandOverDate());
}

void TKonjunktionsuchen::StartClick() {
  // A click arriving while running_ is set only asks a mode 1 run to stop; in mode 0 it is
  // ignored.
  if (running_) {
    if (mode_ == 1) run_.StopRequested = true;
    return;
  }
  // The objects and the window are read first, so run_ holds the current radios, topocentric flag
  // and snapshot.
  ReadObjects();
  ReadWindow();
  run_.Answerer = hooks_.Answerer;
  SetRunning(true);
  if (mode_ == 1) {
    // Mode 1 refuses identical first and second objects and shows an input error instead of
    // running.
    const bool distinct = run_.Options.FirstObject != run_.Options.SecondObject;
    if (!distinct) {
      ShowSearchInputError(TSearchInputError::SameObjects);
    } else {
      run_.RunTable();
    }
  } else {
    // "Datum weiterverwenden" makes the conjunction the start of the next
    // search; "Schließen und Datum weiterverwenden" then hands it over.
    run_.Run(Text(step_), Text(repetitions_));
  }
  SetRunning(false);
  RefreshList();
  // Pluto availability is rechecked for the dates run_ holds after the run.
  CheckPlutoDate();
}

}  // namespace kvx
