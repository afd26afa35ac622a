/*
 * Edits the date, local time, time zone, ET-UT and observing place of a TObserverRecord in one
 * kept dialog. The form's own Record is the working copy: FormActivate pushes it into every
 * widget, while the signal handlers and the Check methods write single fields back. Each of these
 * is guarded by filling_, so values set by the code do not echo into further handlers.
 * ShowDatePlaceDialog copies the caller's record in, refreshes captions and widgets, and copies
 * Record back only after accept has read the date and time edits and every Check has passed. The
 * location button hands Record to the location dialog and takes its answer back.
 */
#include "setup/ui/date_place_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/input_checks.h"
#include "core/name_tables.h"
#include "core/observer_place.h"
#include "core/observer_record.h"
#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/dialog_rows.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"
#include "platform/text_encoding.h"
#include "setup/edit_rules.h"
#include "setup/ui/dialog_owner.h"
#include "setup/ui/edit_controls.h"
#include "setup/ui/location_dialog.h"
#include "setup/ui/place_fields.h"

namespace kvx {

namespace {

// Error box for a refused field; only the German window is given the caption text "Fehlerhaft oder
// unrealistischer Wert".
void ShowFieldMessage(const char* german, const char* english) {
  ShowMessage(german, english, MessageIcon::Error, MessageButtons::Ok,
              LanguageEnglish != 0 ? std::string{} : std::string("Fehlerhaft oder unrealistischer Wert"));
}

}  // namespace

// One flag for the whole program, kept across dialog instances: OpenLocationDialog passes it by
// reference to ChooseLocation, which writes the location dialog's "Weltzeit beibehalten" check box
// back into it on OK.
bool& TDatumortForm::KeepUT() {
  static bool keep = false;
  return keep;
}

// Builds both groups and wires every widget to Record. The defaults set first (10 °C, 1010 mbar,
// refraction and automatic ET-UT on) last only until ShowDatePlaceDialog copies the caller's
// record over Record.
TDatumortForm::TDatumortForm(QWidget* parent) : QDialog(parent) {
  SetHelpContext(this, kHelpTopicDatePlace);
  Record.Temperature = 10;
  Record.Pressure = 1010;
  Record.RefractionOn = 1;
  Record.AutoDeltaT = 1;
  setObjectName("DatumortForm");
  auto* layout = new QVBoxLayout(this);

  auto* dateGroup = NewNamed<QGroupBox>("DateGroup", this);
  auto* dateGrid = new QGridLayout(dateGroup);
  date_ = NewNamed<TAstroDatumEdit>("EditDatum", dateGroup);
  // The date is shown twice, as the date edit and as day, month and year spins. The spins accept
  // any number in their wide ranges; DateSpinsChanged narrows them to a real date.
  day_ = NewSpinBox(dateGroup, "EditTag", 0, 99);
  month_ = NewSpinBox(dateGroup, "EditMonat", 0, 99);
  year_ = NewSpinBox(dateGroup, "EditJahr", -99999, 99999);
  time_ = NewNamed<TEditUhrzeithms>("EditUhrzeit", dateGroup);
  time_->SetRefusal("Uhrzeit: Wert muß >=0 und < 24 sein! Die Eingabe wird im Format (h)h:mm:ss erwartet.",
                    "Time must be >=0 and < 24 as (h)h:mm:ss.");
  // The time is shown twice as well, as the time edit and as hour, minute and second spins; the
  // edit keeps fractions of a second, the spins only whole seconds.
  hour_ = NewSpinBox(dateGroup, "SpHour", 0, 23);
  minute_ = NewSpinBox(dateGroup, "SpMin", 0, 59);
  second_ = NewSpinBox(dateGroup, "SpSec", 0, 59);
  delta_t_ = NewNamed<TFloatEdit>("EditDT", dateGroup);
  delta_t_->SetRefusal("ET-Ut (Sekunden): ungültiger Wert!", "ET-UT (seconds): invalide value!");
  auto* zeroUt = NewNamed<QPushButton>("NullUhrUT", dateGroup);
  auto* now = NewNamed<QPushButton>("Systemzeit", dateGroup);
  auto* today = NewNamed<QPushButton>("Button2", dateGroup);
  approximate_ = NewNamed<QPushButton>("ETUTAutomatisch", dateGroup);
  ephemeris_time_ = NewNamed<QPushButton>("Ephmeridenzeit", dateGroup);
  delta_t_auto_ = NewNamed<QCheckBox>("cbetautomatisch", dateGroup);
  daylight_ = NewNamed<QCheckBox>("CheckBox1", dateGroup);
  const TZoneFields zoneFields = MakeZoneFields(dateGroup, "Button3");
  zone_ = zoneFields.Zone;
  zone_name_ = zoneFields.ZoneName;
  extra_minutes_ = zoneFields.ExtraMinutes;
  QPushButton* utButton = zoneFields.UT;
  auto* dateLabel = NewNamed<QLabel>("DateLabel", dateGroup);
  dateLabel->setBuddy(date_);
  auto* timeLabel = NewNamed<QLabel>("TimeLabel", dateGroup);
  timeLabel->setBuddy(time_);
  auto* deltaLabel = NewNamed<QLabel>("DeltaTLabel", dateGroup);
  deltaLabel->setBuddy(delta_t_);
  auto* zoneLabel = NewNamed<QLabel>("ZoneLabel", dateGroup);
  zoneLabel->setBuddy(zone_);
  date_->setMinimumWidth(110);
  time_->setMinimumWidth(90);
  delta_t_->setMinimumWidth(90);
  dateGrid->addWidget(dateLabel, 0, 0);
  dateGrid->addWidget(date_, 0, 1);
  dateGrid->addWidget(day_, 0, 2);
  dateGrid->addWidget(month_, 0, 3);
  dateGrid->addWidget(year_, 0, 4);
  dateGrid->addWidget(today, 0, 5);
  dateGrid->addWidget(timeLabel, 1, 0);
  dateGrid->addWidget(time_, 1, 1);
  dateGrid->addWidget(hour_, 1, 2);
  dateGrid->addWidget(minute_, 1, 3);
  dateGrid->addWidget(second_, 1, 4);
  dateGrid->addWidget(now, 1, 5);
  dateGrid->addWidget(zeroUt, 1, 6);
  dateGrid->addWidget(zoneLabel, 2, 0);
  dateGrid->addWidget(zone_, 2, 1);
  dateGrid->addWidget(zone_name_, 2, 2, 1, 2);
  dateGrid->addWidget(extra_minutes_, 2, 4);
  dateGrid->addWidget(utButton, 2, 5);
  dateGrid->addWidget(daylight_, 3, 1, 1, 4);
  dateGrid->addWidget(deltaLabel, 4, 0);
  dateGrid->addWidget(delta_t_, 4, 1);
  dateGrid->addWidget(approximate_, 4, 2, 1, 2);
  dateGrid->addWidget(ephemeris_time_, 4, 4, 1, 2);
  dateGrid->addWidget(delta_t_auto_, 5, 1, 1, 5);
  layout->addWidget(dateGroup);

  auto* placeGroup = NewNamed<QGroupBox>("PlaceGroup", this);
  auto* placeGrid = new QGridLayout(placeGroup);
  place_ = NewNamed<QLineEdit>("EditOrt", placeGroup);
  place_->setMaxLength(255);
  latitude_ = NewNamed<QLineEdit>("EditGB", placeGroup);
  longitude_ = NewNamed<QLineEdit>("EditGl", placeGroup);
  latitude_degrees_ = NewNamed<QLabel>("LatitudeDegrees", placeGroup);
  longitude_degrees_ = NewNamed<QLabel>("LongitudeDegrees", placeGroup);
  const TWeatherFields weather = MakeWeatherFields(placeGroup);
  height_ = weather.Height;
  temperature_ = weather.Temperature;
  pressure_ = weather.Pressure;
  refraction_ = weather.Refraction;
  height_->SetRefusal("Bitte einen realistischen Wert für die Meereshöhe eingeben!",
                      "Please enter a realistic values for height above sea level!");
  temperature_->SetRefusal("Bitte einen realistischen Wert für die Temperatur in °Celsius eingeben!",
                           "Please enter a realistic value for temperature in ° celsius!");
  pressure_->SetRefusal("Bitte einen realistischen Wert für den Luftdruck eingeben!",
                        "Please enter a realistic value for air pressure!");
  auto* openLocations = NewNamed<QPushButton>("Button1", placeGroup);
  // Label names and fields pair by index, one grid row each from row 0; the degree labels sit in
  // column 2 beside rows 1 and 2, latitude and longitude.
  const char* labelNames[6] = {"PlaceLabel",  "LatitudeLabel",    "LongitudeLabel",
                               "HeightLabel", "TemperatureLabel", "PressureLabel"};
  QWidget* fields[6] = {place_, latitude_, longitude_, height_, temperature_, pressure_};
  for (int i = 0; i < 6; ++i) AddLabelledRow(placeGrid, i, labelNames[i], fields[i]);
  placeGrid->addWidget(latitude_degrees_, 1, 2);
  placeGrid->addWidget(longitude_degrees_, 2, 2);
  placeGrid->addWidget(refraction_, 6, 1, 1, 2);
  placeGrid->addWidget(openLocations, 7, 0, 1, 3);
  layout->addWidget(placeGroup);

  const TOkCancelRow buttons = MakeOkCancelRow(this, "OK", "Abbruch");
  help_ = NewNamed<QPushButton>("Hilfe", this);
  buttons.Row->addWidget(help_);
  layout->addLayout(buttons.Row);

  ConnectHelpButton(this, help_);
  connect(zeroUt, &QPushButton::clicked, this, [this] {
    // The local time at 0 h UT is the full offset from UT. For zone 1 with daylight saving and 30
    // extra minutes, 1 + 1 + 0.5 gives 2.5, shown as 02:30:00; a negative offset passes through
    // Mod24.
    Record.LocalHours = Mod24(Record.Zone + Record.DaylightHours + Record.ZoneMinutes / 60.0);
    FormActivate();
  });
  connect(ephemeris_time_, &QPushButton::clicked, this, [this] {
    // An ET-UT of 0 makes the entered time count as ephemeris time itself.
    Record.DeltaTSeconds = 0;
    delta_t_->SetValue(0, 1);
  });
  // Today and now in the zone the dialog shows, from the clock's UTC.
  connect(today, &QPushButton::clicked, this, [this] {
    // The hours the call returns are dropped: Today changes only the date and keeps the time
    // shown.
    double hours = 0;
    CurrentDateAndHoursAt(Record.Zone + Record.ZoneMinutes / 60.0 + Record.DaylightHours, Record.Day, Record.Month,
                          Record.Year, hours);
    FormActivate();
  });
  connect(now, &QPushButton::clicked, this, &TDatumortForm::TakeComputerTime);
  connect(approximate_, &QPushButton::clicked, this, [this] {
    // Reads the edits rather than the spins, so the estimate uses the date and time as typed; an
    // unreadable time leaves Record's time as it was.
    DateFromEdit();
    if (time_->ReadText()) Record.LocalHours = time_->Uhrzeit();
    EstimateDeltaT();
  });
  connect(utButton, &QPushButton::clicked, this, [this] {
    // A zone of minus the daylight hours with no extra minutes makes the offset sum zero, so local
    // time equals UT. The valueChanged handlers below carry both values into Record.
    zone_->setValue(-Record.DaylightHours);
    extra_minutes_->setValue(0);
  });
  connect(openLocations, &QPushButton::clicked, this, &TDatumortForm::OpenLocationDialog);

  // The context menus of the two groups repeat the buttons.
  time_menu_ = NewNamed<QMenu>("TimeMenu", dateGroup);
  // Their captions are set with the others (SetCaptions).
  for (QPushButton* button : {zeroUt, now, ephemeris_time_, approximate_}) {
    connect(time_menu_->addAction(QString()), &QAction::triggered, button, &QPushButton::click);
  }
  place_menu_ = NewNamed<QMenu>("PlaceMenu", placeGroup);
  connect(place_menu_->addAction(QString()), &QAction::triggered, openLocations, &QPushButton::click);
  for (const auto& [group, menu] : {std::pair<QGroupBox*, QMenu*>{dateGroup, time_menu_}, {placeGroup, place_menu_}}) {
    group->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(group, &QWidget::customContextMenuRequested, this,
            [group, menu](const QPoint& at) { menu->popup(group->mapToGlobal(at)); });
  }
  // Leaving the day or month spin redisplays the whole record through FormActivate.
  connect(day_, &QSpinBox::editingFinished, this, [this] {
    if (!filling_) FormActivate();
  });
  connect(month_, &QSpinBox::editingFinished, this, [this] {
    if (!filling_) FormActivate();
  });
  for (QSpinBox* spin : {day_, month_, year_})
    connect(spin, &QSpinBox::valueChanged, this, [this] { DateSpinsChanged(); });
  // The date edit wins over the spins: its parts go into Record and then into the spins under
  // filling_, so DateSpinsChanged returns at once instead of clamping and writing back.
  connect(date_, &TAstroDatumEdit::Changed, this, [this] {
    if (filling_) return;
    DateFromEdit();
    filling_ = true;
    day_->setValue(Record.Day);
    month_->setValue(Record.Month);
    year_->setValue(Record.Year);
    filling_ = false;
    if (Record.AutoDeltaT != 0) EstimateDeltaT();
  });
  connect(time_, &TUhrzeitEdit::Changed, this, [this] {
    if (filling_) return;
    // The tiny addend (5e-8 h) lifts a time that floating point holds just under a whole minute or
    // second, so the truncations below do not show one unit short.
    Record.LocalHours = time_->Uhrzeit() + 0.00000005;
    filling_ = true;
    // Example: 10.5125 h gives hour 10, minute trunc(0.5125 × 60 = 30.75) = 30, and second
    // trunc(0.75 × 60 + 0.5) = 45, so 10:30:45. The % 60 turns a second rounded up to 60 into 0.
    hour_->setValue(static_cast<int>(std::trunc(Record.LocalHours)));
    minute_->setValue(static_cast<int>(std::trunc((Record.LocalHours - std::trunc(Record.LocalHours)) * 60)));
    second_->setValue(static_cast<int>(std::trunc(std::fmod(Record.LocalHours * 60, 1.0) * 60 + 0.5)) % 60);
    filling_ = false;
  });
  for (QSpinBox* spin : {hour_, minute_, second_})
    connect(spin, &QSpinBox::valueChanged, this, [this] {
      if (filling_) return;
      // Built from whole spin values, so any fraction of a second the time edit held is lost once
      // a spin changes.
      Record.LocalHours = hour_->value() + minute_->value() / 60.0 + second_->value() / 3600.0;
      filling_ = true;
      time_->SetUhrzeit(Record.LocalHours);
      filling_ = false;
    });
  connect(zone_, &QSpinBox::valueChanged, this, [this](int zone) {
    if (filling_) return;
    // Zone and extra minutes change only Record and the zone label here; the date, the time and
    // ET-UT stay as they are.
    Record.Zone = zone;
    zone_name_->setText(ZoneLabel(zone, Record.ZoneMinutes));
  });
  connect(extra_minutes_, &QSpinBox::valueChanged, this, [this](int minutes) {
    if (filling_) return;
    Record.ZoneMinutes = minutes;
    zone_name_->setText(ZoneLabel(Record.Zone, minutes));
  });
  connect(daylight_, &QCheckBox::toggled, this, [this](bool on) {
    // Record stores daylight saving as a number of hours, 1 or 0.
    if (!filling_) Record.DaylightHours = on ? 1 : 0;
  });
  connect(delta_t_auto_, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    // FormActivate then enables or disables the manual ET-UT controls and, when the box is
    // switched on, recomputes ET-UT at once.
    Record.AutoDeltaT = on ? 1 : 0;
    FormActivate();
  });
  connect(place_, &QLineEdit::editingFinished, this, [this] { Record.PlaceName = place_->text().toStdString(); });
  connect(delta_t_, &TIntegerEdit::Accepted, this, [this] {
    // Field checks run only while the window shows and never while FormActivate fills the fields.
    // Latitude and longitude are checked only when the user has changed their text since it was
    // set.
    if (!filling_ && isVisible()) CheckDeltaT();
  });
  connect(latitude_, &QLineEdit::editingFinished, this, [this] {
    if (!filling_ && isVisible() && latitude_->isModified()) CheckLatitude();
  });
  connect(longitude_, &QLineEdit::editingFinished, this, [this] {
    if (!filling_ && isVisible() && longitude_->isModified()) CheckLongitude();
  });
  connect(height_, &TIntegerEdit::Accepted, this, [this] {
    if (!filling_ && isVisible()) CheckHeight();
  });
  connect(temperature_, &TIntegerEdit::Accepted, this, [this] {
    if (!filling_ && isVisible()) CheckTemperature();
  });
  connect(pressure_, &TIntegerEdit::Accepted, this, [this] {
    if (!filling_ && isVisible()) CheckPressure();
  });
}

// Asks the clock for date and time in Record's zone, minutes and daylight setting through a
// scratch record. Only the date and time are copied back, so the place, ET-UT and the other fields
// of Record stay as they are.
void TDatumortForm::TakeComputerTime() {
  TObserverRecord clock;
  clock.Zone = Record.Zone;
  clock.ZoneMinutes = Record.ZoneMinutes;
  clock.DaylightHours = Record.DaylightHours;
  CurrentDateToRecord(clock);
  Record.Day = clock.Day;
  Record.Month = clock.Month;
  Record.Year = clock.Year;
  Record.LocalHours = clock.LocalHours;
  FormActivate();
}

// Called before each showing, so a language switched since the last one reaches every label. The
// table matches widgets by object name; the menu actions have no names and are set by index.
void TDatumortForm::SetCaptions() {
  setWindowTitle(Tr("Datum und Ort eingeben", "Date and Location"));
  static constexpr TCaption kTexts[] = {
      {"DateLabel", "&Datum (tt.mm.jjjj): ", "&Date (tt.mm.jjjj): "},
      {"TimeLabel", "&Uhrzeit:", "&Time:"},
      {"DeltaTLabel", "E&T-UT (sec):", "E&T-UT (sec):"},
      {"ZoneLabel", "&Zeitzone:", "Time &zone:"},
      {"NullUhrUT", "&0 h UT", "&0 h UT"},
      {"Systemzeit", "Jet&zt", "Now"},
      {"Button2", "Heu&te", "Today"},
      {"ETUTAutomatisch", "N&äherung für ET-UT", "Approximate ET-UT"},
      {"Ephmeridenzeit", "&Ephemeridenzeit", "&Ephemeris time"},
      {"cbetautomatisch", "Näherungswert für ET-UT automatisch verwenden",
       "Automatically use approximate value for ET-UT"},
      {"CheckBox1", "Sommerzeit verwenden", "Daylight Saving"},
      {"PlaceLabel", "&Ort:", "&Location:"},
      {"LatitudeLabel", "Geogr. &Breite:", "Geogr. &latitude:"},
      {"LongitudeLabel", "Geogr. &Länge (östlich negativ):", "Geogr. l&ongitude (East negative):"},
      {"HeightLabel", "&Meereshöhe (m):", "&Height above sea level (m):"},
      {"TemperatureLabel", "Temperatur (°C):", "Temperature (°C):"},
      {"PressureLabel", "Luftdruck (mbar):", "Air pressure (mbar):"},
      {"CBRefraktion", "Re&fraktion berücksichtigen", "Include refraction"},
      {"Button1", "Datei mit geographischen Koordinaten öffnen...", "Open file with geographic locations"},
      {"Abbruch", "&Abbruch", "&Cancel"},
      {"Hilfe", "&Hilfe", "&Help"},
  };
  ApplyCaptions(*this, kTexts);
  const QList<QAction*> timeItems = time_menu_->actions();
  timeItems[0]->setText(QStringLiteral("0:00 UT"));
  timeItems[1]->setText(Tr("Jetzt", "Now"));
  timeItems[2]->setText(Tr("Ephemeridenzeit", "Ephemeris time"));
  timeItems[3]->setText(Tr("Näherung für ET-UT", "Approximate ET-UT"));
  place_menu_->actions()[0]->setText(Tr("Geogr. Koordinaten laden...", "Load geogr. coordinates..."));
  findChild<QGroupBox*>("DateGroup")->setTitle(Tr("Datum und Uhrzeit", "Date and time"));
  findChild<QGroupBox*>("PlaceGroup")->setTitle(Tr("Ort", "Location"));
  // Only the German window has the Help button.
  help_->setVisible(LanguageEnglish == 0);
}

void TDatumortForm::FormActivate() {
  // Pushes Record into every widget under filling_, so none of the change handlers writes back
  // while the fields are half filled.
  filling_ = true;
  daylight_->setChecked(Record.DaylightHours == 1);
  delta_t_auto_->setChecked(Record.AutoDeltaT != 0);
  approximate_->setEnabled(Record.AutoDeltaT == 0);
  ephemeris_time_->setEnabled(Record.AutoDeltaT == 0);
  delta_t_->setEnabled(Record.AutoDeltaT == 0);
  zone_->setValue(Record.Zone);
  zone_name_->setText(ZoneLabel(Record.Zone, Record.ZoneMinutes));
  extra_minutes_->setValue(Record.ZoneMinutes);
  // Round trip through a Julian date: Record takes the date as the edit shows it, parts 3, 2 and 1
  // being day, month and year.
  date_->SetJD(CalendarDateToJd(Record.Day, Record.Month, Record.Year, 0.0));
  Record.Day = date_->Part(3);
  Record.Month = date_->Part(2);
  Record.Year = date_->Part(1);
  time_->SetUhrzeit(Record.LocalHours);
  delta_t_->SetValue(Record.DeltaTSeconds, 1);
  temperature_->SetValue(Record.Temperature, 1);
  pressure_->SetValue(Record.Pressure, 1);
  height_->SetAcceptedText(QString::number(Record.Height));
  longitude_->setText(QString::fromStdString(DegreesArcText(Record.Longitude)));
  latitude_->setText(QString::fromStdString(DegreesArcText(Record.Latitude)));
  latitude_degrees_->setText(DegreeLabel(Record.Latitude));
  longitude_degrees_->setText(DegreeLabel(Record.Longitude));
  place_->setText(QString::fromStdString(Record.PlaceName));
  refraction_->setChecked(Record.RefractionOn != 0);
  day_->setValue(Record.Day);
  month_->setValue(Record.Month);
  year_->setValue(Record.Year);
  const double h = Record.LocalHours;
  hour_->setValue(static_cast<int>(std::trunc(h)));
  minute_->setValue(static_cast<int>(std::trunc((h - std::trunc(h)) * 60)));
  second_->setValue(static_cast<int>(std::trunc(std::fmod(h * 60, 1.0) * 60 + 0.5)) % 60);
  filling_ = false;
  // ET-UT is estimated only after filling_ is cleared and only when automatic; otherwise the shown
  // value is Record's own.
  if (Record.AutoDeltaT != 0) EstimateDeltaT();
}

void TDatumortForm::EstimateDeltaT() {
  // Works on a copy, so computing the Mjd from date and time leaves Record's own Mjd untouched;
  // only the resulting ET-UT is stored in Record and shown.
  TObserverRecord instant = Record;
  ObserverRecordMjdFromDate(instant);
  Record.DeltaTSeconds = DeltaT(MjdToJd(instant.Mjd));
  delta_t_->SetValue(Record.DeltaTSeconds, 1);
}

void TDatumortForm::DateFromEdit() {
  // Parts 3, 2 and 1 of the date edit are day, month and year, as in FormActivate.
  Record.Day = date_->Part(3);
  Record.Month = date_->Part(2);
  Record.Year = date_->Part(1);
}

void TDatumortForm::DateSpinsChanged() {
  // Runs on each spin change unless filling_ is set; the guard set next keeps its own setValue
  // calls from coming back here.
  if (filling_) return;
  filling_ = true;
  int day = day_->value();
  // The month is held to 1..12 and the year to -4712..9999, although the year spin allows ±99999.
  const int month = std::clamp(month_->value(), 1, 12);
  const int year = std::clamp(year_->value(), -4712, 9999);
  // Never a day beyond the month (30 February would become 2 March).
  day = std::clamp(day, 1, 31);
  while (day > 28 && !DateExists(day, month, year)) --day;
  // Example: 31.4.2025 comes down to 30.4.; 31.2.2023 steps down through 31, 30 and 29 to 28,
  // because DateExists refuses each of them. Only days above 28 are tried.
  day_->setValue(day);
  month_->setValue(month);
  year_->setValue(year);
  Record.Day = day;
  Record.Month = month;
  Record.Year = year;
  // The date edit follows the spins; filling_, still set, keeps its Changed handler from copying
  // the date back.
  date_->SetJD(CalendarDateToJd(Record.Day, Record.Month, Record.Year, 0.0));
  filling_ = false;
  if (Record.AutoDeltaT != 0) EstimateDeltaT();
}

void TDatumortForm::OpenLocationDialog() {
  // KeepUT() is passed by reference and updated by ChooseLocation on OK; Cancel returns nothing
  // and leaves Record as it was.
  const std::optional<TObserverRecord> chosen = ChooseLocation(Record, KeepUT());
  if (!chosen) return;
  // TakeLocationFields copies the chosen place into Record; FormActivate then shows it.
  TakeLocationFields(Record, *chosen);
  FormActivate();
}

void TDatumortForm::Refuse(QWidget* field) {
  // A refusal sets ErrorFlag and redisplays Record, which still holds the last accepted value, so
  // the refused text is replaced; the focus then goes back to the field.
  ErrorFlag = true;
  FormActivate();
  field->setFocus();
}

bool TDatumortForm::CheckDeltaT() {
  // An empty field is no error: Record keeps its ET-UT.
  if (delta_t_->text().isEmpty()) return true;
  double x = 0;
  if (!delta_t_->Value(x)) {
    ShowMessage("ET-Ut (Sekunden): ungültiger Wert!", "ET-UT (seconds): invalide value!", MessageIcon::Error);
    Refuse(delta_t_);
    return false;
  }
  Record.DeltaTSeconds = x;
  return true;
}

bool TDatumortForm::CheckCoordinate(bool latitude) {
  QLineEdit* edit = latitude ? latitude_ : longitude_;
  const std::string text = edit->text().toStdString();
  double degrees = 0;
  // The latitude flag picks the edit, the reader, the record field and the degree label; this
  // method shows no message itself, only Refuse.
  if (!(latitude ? ReadLatitudeText(text, degrees) : ReadLongitudeText(text, degrees))) {
    Refuse(edit);
    return false;
  }
  (latitude ? Record.Latitude : Record.Longitude) = degrees;
  (latitude ? latitude_degrees_ : longitude_degrees_)->setText(DegreeLabel(degrees));
  return true;
}

bool TDatumortForm::CheckHeight() {
  // Empty text is accepted and keeps Record.Height; otherwise the text must be a whole number
  // within ±31000 m. "-400" passes, while "40000" and "12.5" are refused.
  if (height_->text().isEmpty()) return true;
  bool ok = false;
  const long long h = height_->text().toLongLong(&ok);
  if (!ok || std::llabs(h) > 31000) {
    ShowFieldMessage("Bitte einen realistischen Wert für die Meereshöhe eingeben!",
                     "Please enter a realistic values for height above sea level!");
    Refuse(height_);
    return false;
  }
  Record.Height = static_cast<std::int32_t>(h);
  return true;
}

bool TDatumortForm::CheckWeatherValue(TFloatEdit* edit, double lowest, double highest, const char* german,
                                      const char* english, double& value) {
  // Shared by temperature and pressure: empty text keeps the record's value. The bounds are
  // inclusive, and value is written only when the text passes.
  if (edit->text().isEmpty()) return true;
  double x = 0;
  if (!edit->Value(x) || x < lowest || x > highest) {
    ShowFieldMessage(german, english);
    Refuse(edit);
    return false;
  }
  value = x;
  return true;
}

bool TDatumortForm::CheckTemperature() {
  return CheckWeatherValue(temperature_, -273.0, 273.0,
                           "Bitte einen realistischen Wert für die Temperatur in °Celsius eingeben!",
                           "Please enter a realistic value for temperature in ° celsius!", Record.Temperature);
}

bool TDatumortForm::CheckPressure() {
  // 0 to 12000 mbar, both ends allowed; temperature likewise takes -273 to 273 °C.
  return CheckWeatherValue(pressure_, 0.0, 12000.0, "Bitte einen realistischen Wert für den Luftdruck eingeben!",
                           "Please enter a realistic value for air pressure!", Record.Pressure);
}

void TDatumortForm::showEvent(QShowEvent* event) {
  // Each showing starts with ErrorFlag cleared.
  ErrorFlag = false;
  QDialog::showEvent(event);
}

void TDatumortForm::accept() {
  ErrorFlag = false;
  // Reading the edits may fire their Changed handlers; filling_ makes those return, so the spins
  // and ET-UT are not redone here. The time is read only after a readable date, and either failure
  // returns, which keeps the dialog open.
  filling_ = true;
  const bool dateOk = date_->ReadText();
  const bool timeOk = dateOk && time_->ReadText();
  filling_ = false;
  if (!dateOk || !timeOk) return;
  DateFromEdit();
  // A time left as shown keeps the record's own, to the fraction of a second
  // the edit does not show.
  if (time_->Typed()) Record.LocalHours = time_->Uhrzeit() + 0.00000005;
  // The checks run in this order and stop at the first refusal. Its Refuse redisplays Record and
  // focuses that field; the later fields are not checked on that press.
  if (!(CheckDeltaT() && CheckLatitude() && CheckLongitude() && CheckTemperature() && CheckHeight() &&
        CheckPressure())) {
    ErrorFlag = false;  // refused once: the dialog stays open
    return;
  }
  // Refraction and the place name are taken only here, from the widgets as they stand at OK.
  Record.RefractionOn = refraction_->isChecked() ? 1 : 0;
  Record.PlaceName = place_->text().toStdString();
  QDialog::accept();
}

void TDatumortForm::reject() {
  ErrorFlag = false;
  QDialog::reject();
}

TDatumortForm& DatePlaceDialog() {
  // One dialog for the program, made once and kept; QPointer becomes null if it is ever deleted.
  static QPointer<TDatumortForm> dialog;
  return KeptDialog(dialog);
}

bool ShowDatePlaceDialog(TObserverRecord& observer, bool showHints, bool show) {
  // With show false, the caller's record is left alone and false is returned.
  if (!show) return false;
  TDatumortForm& form = DatePlaceDialog();
  form.Record = observer;
  // Record stores both switches as 0 or 1: any non-zero value, for example 5, comes in as 1.
  form.Record.RefractionOn = observer.RefractionOn != 0 ? 1 : 0;
  form.Record.AutoDeltaT = observer.AutoDeltaT != 0 ? 1 : 0;
  form.setToolTipDuration(showHints ? -1 : 0);
  form.SetCaptions();
  form.FormActivate();
  // Cancel or closing leaves the caller's record unchanged; the form's Record keeps the edits
  // until the next call overwrites it.
  if (form.exec() != QDialog::Accepted) return false;
  observer = form.Record;
  // The record keeps 255 characters of the name (never half of one).
  observer.PlaceName = Utf8Prefix(observer.PlaceName, 255);
  return true;
}

}  // namespace kvx
