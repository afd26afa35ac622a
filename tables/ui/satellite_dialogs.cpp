/*
 * Two dialogs over the global satellite tables. The selection dialog loads an element file, lists
 * its satellites and sets the epoch window and twilight choice. The visibility dialog steps a
 * TSatelliteVisibilitySearch through time or searches for a visible pass, and shows the
 * satellite's position in label lines. Each Show function builds its form, fills it with Prepare
 * or Activate, runs it through RunDialog and writes results back only on Accepted. Satellite
 * numbers start at 1: list or combo row r is satellite r+1, and index 0 of SatelliteNames is never
 * listed.
 */
#include "tables/ui/satellite_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <istream>
#include <memory>

#include "core/name_tables.h"
#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "core/vector_math.h"
#include "platform/file_dialog.h"
#include "platform/file_reading.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"
#include "setup/ui/edit_controls.h"
#include "theories/tle.h"

namespace kvx {

namespace {

// Function-local static driver, empty unless SetSatelliteDialogDriver stored one.
TSatelliteDialogDriver& Driver() {
  static TSatelliteDialogDriver driver;
  return driver;
}

// The driver's return value stands in for exec's, so it has to use QDialog::Accepted for
// acceptance.
int RunDialog(QDialog& dialog) {
  if (Driver()) return Driver()(dialog);
  return dialog.exec();
}

bool English() { return LanguageEnglish != 0; }

// Element sets in a file: lines that begin with "1 " (a cheap count for the
// note that only the first 500 were loaded).
int CountElementLines(const std::string& path) {
  TInputFile in(path);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.size() > 1 && line[0] == '1' && line[1] == ' ') ++count;
  }
  return count;
}

QString Fixed(double value, int decimals) {
  // A non-finite value gives an empty string, so a NaN elevation reads "h: °".
  if (!std::isfinite(value)) return QString();
  return QString::number(value, 'f', decimals);
}

// The foot row of both dialogs after `ok`: the cancel button, which rejects
// `dialog`, and the help button ("Help", the dialog's help topic), all on
// the right of a new row at the end of `layout`.
struct TFootRow {
  QPushButton* Cancel;
  QPushButton* Help;
};
// The cancel button gets no caption here. Each dialog sets it when it applies its language,
// Prepare through ApplyDialogButtonLanguage and Activate through setText.
TFootRow AddFootRow(QDialog& dialog, QVBoxLayout& layout, QPushButton* ok, int topic) {
  auto* cancel = new QPushButton(&dialog);
  auto* help = NewNamed<QPushButton>("Help", &dialog);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  row->addWidget(help);
  layout.addLayout(row);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  SetHelpContext(&dialog, topic, help);
  return {cancel, help};
}

}  // namespace

void SetSatelliteDialogDriver(TSatelliteDialogDriver driver) { Driver() = std::move(driver); }

// ----------------------------------------------------------- the selection

TSatellitenwahlform::TSatellitenwahlform(QWidget* parent) : QDialog(parent) {
  // The constructor creates the widgets without captions, and Prepare sets all of them.
  setObjectName("Satellitenwahlform");
  auto* layout = new QVBoxLayout(this);
  fileLabel_ = NewNamed<QLabel>("Dateiname", this);
  open_ = NewNamed<QPushButton>("Oeffnen", this);
  layout->addWidget(open_);
  layout->addWidget(fileLabel_);

  auto* searchRow = new QHBoxLayout;
  searchLabel_ = new QLabel(this);
  search_ = NewNamed<QLineEdit>("Suche", this);
  searchLabel_->setBuddy(search_);
  status_ = NewNamed<QLabel>("Suchstatus", this);
  searchRow->addWidget(searchLabel_);
  searchRow->addWidget(search_, 1);
  searchRow->addWidget(status_);
  layout->addLayout(searchRow);

  list_ = NewNamed<QListWidget>("Satellitenliste", this);
  list_->setMinimumSize(360, 220);
  layout->addWidget(list_, 1);

  auto* options = new QGroupBox(this);
  options_ = options;
  auto* grid = new QGridLayout(options);
  // The range 0..kMaxEpochWindowDays matches the clamp Prepare applies to EpochWindowDays.
  window_ = NewSpinBox(options, "Epochenfenster", 0, kMaxEpochWindowDays);
  windowLabel_ = new QLabel(options);
  windowLabel_->setWordWrap(true);
  twilight_ = NewNamed<QComboBox>("Daemmerung", options);
  twilightLabel_ = new QLabel(options);
  grid->addWidget(window_, 0, 0);
  grid->addWidget(windowLabel_, 0, 1);
  grid->addWidget(twilightLabel_, 1, 0, 1, 2);
  grid->addWidget(twilight_, 2, 0, 1, 2);
  layout->addWidget(options);

  ok_ = NamedButton(this, "OK", "OK");
  ok_->setDefault(true);
  const TFootRow foot = AddFootRow(*this, *layout, ok_, kHelpTopicSatellites);
  cancel_ = foot.Cancel;
  help_ = foot.Help;

  connect(open_, &QPushButton::clicked, this, [this] { OpenFileClick(); });
  connect(ok_, &QPushButton::clicked, this, [this] { OkClick(); });
  SearchListAsTyped(search_, list_, status_);
}

// Needs Count, FileName, EpochWindowDays and TwilightChoice set beforehand, because FillList and
// the option widgets read them. It resets FileLoaded, which the wrapper checks on cancel.
void TSatellitenwahlform::Prepare() {
  setWindowTitle(Tr("Satelliten", "Satellites"));
  open_->setText(Tr("Datei mit Bahnelementen &öffnen", "Open file with orbital elements"));
  searchLabel_->setText(Tr("&Suche nach:", "&Find:"));
  static_cast<QGroupBox*>(options_)->setTitle(Tr("Optionen", "Options"));
  windowLabel_->setText(
      Tr("Tage vor und nach der Epoche der Bahnelemente berechnen", "days before and after epoch of orbital elements"));
  twilightLabel_->setText(
      Tr("Sonnenhöhe (für Suche nach Sichtbarkeiten):", "Sun´s altitude (only for visibility-search):"));
  twilight_->clear();
  if (English()) {
    twilight_->addItems(
        {"Always", "Civil twighlight (<-6°)", "Nautical twighlight (<-12°)", "Astronomical twighlight (<-18°)"});
  } else {
    twilight_->addItems({"Immer", QString::fromUtf8("Bürgerliche Dämmerung (<-6°)"),
                         QString::fromUtf8("Nautische Dämmerung (<-12°)"),
                         QString::fromUtf8("Astronomische Dämmerung (<-18°)")});
  }
  ok_->setText(English() ? "Compute" : "OK");
  ApplyDialogButtonLanguage(cancel_, help_);
  FileLoaded = false;
  status_->clear();
  FillList();
  window_->setValue(std::clamp(EpochWindowDays, 0, kMaxEpochWindowDays));
  // TwilightChoice is unsigned, so only values above 3 need catching, and those show index 0.
  twilight_->setCurrentIndex(TwilightChoice <= 3 ? TwilightChoice : 0);
}

// The count is clamped to kSatelliteSlots. Example: with Count 3, rows 0..2 show
// SatelliteNames[1..3], and a CurrentSatelliteNumber of 2 selects row 1. Out of range, no row is
// selected, and the search field is disabled for an empty list.
void TSatellitenwahlform::FillList() {
  fileLabel_->setText(QString::fromStdString(FileName));
  list_->clear();
  const int count = std::clamp(Count, 0, kSatelliteSlots);
  for (int s = 1; s <= count; ++s) {
    list_->addItem(QString::fromStdString(SatelliteNames[static_cast<std::size_t>(s)]));
  }
  search_->setEnabled(count > 0);
  if (CurrentSatelliteNumber >= 1 && CurrentSatelliteNumber <= count) {
    list_->setCurrentRow(CurrentSatelliteNumber - 1);
  }
}

void TSatellitenwahlform::LoadFile(const std::string& path) {
  // Set before loading, so a cancel restores the old tables even when this load fails.
  FileLoaded = true;
  FileName = path;
  Count = LoadTleFile(path, true);
  // The slower line count runs only when the table filled up, to tell a file that exactly fits
  // from one that overflowed.
  if (Count >= kSatelliteSlots && CountElementLines(path) > kSatelliteSlots) {
    ShowMessage("Die Datei enthält mehr als 500 Bahnelemente; die ersten 500 wurden geladen.",
                "The file holds more than 500 element sets; the first 500 were loaded.", MessageIcon::Information);
  }
  // A new file always starts on its first satellite.
  CurrentSatelliteNumber = 1;
  FillList();
}

void TSatellitenwahlform::OpenFileClick() {
  FileDialogRequest request;
  request.title =
      English() ? "Open File with orbital elements for satellites" : "Datei mit Bahnelementen für Satelliten öffnen";
  request.filters = {"NORAD Two-Line (*.tle)", "Element-Sets (*.els)"};
  request.defaultExtension = "tle";
  request.start = FileName;
  const std::optional<std::string> path = AskOpenFileName(request);
  if (!path) return;
  LoadFile(*path);
}

void TSatellitenwahlform::OkClick() {
  // An empty list (or none chosen) keeps the current satellite.
  if (list_->count() > 0 && list_->currentRow() >= 0) CurrentSatelliteNumber = list_->currentRow() + 1;
  // currentIndex is -1 when nothing is chosen, which is stored as 0.
  TwilightChoice = static_cast<std::uint8_t>(std::max(0, twilight_->currentIndex()));
  EpochWindowDays = window_->value();
  accept();
}

bool ShowSatelliteSelectionDialog(std::int32_t& count, std::int32_t& epochWindowDays, std::string& fileName,
                                  std::uint8_t& twilightChoice) {
  TSatellitenwahlform form(QApplication::activeWindow());
  form.Count = count;
  form.EpochWindowDays = epochWindowDays;
  form.FileName = fileName;
  form.TwilightChoice = twilightChoice;
  // Cancel undoes a file loaded meanwhile: the sets in use before come back.
  const auto sets = std::make_unique<decltype(SatelliteTable)>(SatelliteTable);
  const auto names = std::make_unique<decltype(SatelliteNames)>(SatelliteNames);
  // Saved because LoadFile resets CurrentSatelliteNumber to 1.
  const std::int32_t current = CurrentSatelliteNumber;
  form.Prepare();
  // CurrentSatelliteNumber is global and set directly by OkClick. The other values reach the
  // caller only through the assignments below.
  if (RunDialog(form) != QDialog::Accepted) {
    if (form.FileLoaded) {
      SatelliteTable = *sets;
      SatelliteNames = *names;
      CurrentSatelliteNumber = current;
    }
    return false;
  }
  count = form.Count;
  fileName = form.FileName;
  epochWindowDays = form.EpochWindowDays;
  twilightChoice = form.TwilightChoice;
  return true;
}

// --------------------------------------------------------------- the search

TSatellitensuche::TSatellitensuche(QWidget* parent) : QDialog(parent) {
  // Captions are set later in Activate. The constructor only builds the widgets, the buttons and
  // the search's progress hook.
  setObjectName("Satellitensuche");
  auto* layout = new QVBoxLayout(this);
  boxLabel_ = new QLabel(this);
  box_ = NewNamed<QComboBox>("Satellitenauswahl", this);
  box_->setMinimumWidth(300);
  boxLabel_->setBuddy(box_);
  layout->addWidget(boxLabel_);
  layout->addWidget(box_);
  for (int i = 0; i < kLines; ++i) {
    lines_[i] = new QLabel(this);
    lines_[i]->setObjectName(QString("Zeile%1").arg(i + 1));
    layout->addWidget(lines_[i]);
  }
  status_ = NewNamed<QLabel>("Status", this);
  layout->addWidget(status_);

  auto* row1 = new QHBoxLayout;
  find_ = new QPushButton(this);
  abort_ = new QPushButton(this);
  back_ = new QPushButton(this);
  forward_ = new QPushButton(this);
  row1->addWidget(find_);
  row1->addWidget(abort_);
  row1->addWidget(back_);
  row1->addWidget(forward_);
  layout->addLayout(row1);
  ok_ = new QPushButton(this);
  const TFootRow foot = AddFootRow(*this, *layout, ok_, kHelpTopicSatelliteVisibility);
  close_ = foot.Cancel;
  help_ = foot.Help;

  connect(find_, &QPushButton::clicked, this, [this] { SearchClick(); });
  connect(abort_, &QPushButton::clicked, this, [this] { CancelSearchClick(); });
  connect(back_, &QPushButton::clicked, this, [this] { StepBackClick(); });
  connect(forward_, &QPushButton::clicked, this, [this] { StepForwardClick(); });
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // Activate clears and refills the box. Without the filling_ guard, the first addItem would emit
  // index 0 and select satellite 1 before Saved holds the observer record.
  connect(box_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!filling_) SatelliteChanged(index);
  });
  // Called during Search with the current JD. processEvents lets a click on Abort be delivered,
  // which sets Cancelled, while Search is still running on this thread.
  search_.Progress = [this](double jd) {
    lines_[0]->setText("JD: " + Fixed(jd, 5));
    QApplication::processEvents();
  };
}

// Search parameters come from settings. The observer record is converted to UT and kept in Saved.
// With satellites loaded, the current one is selected; otherwise Record just takes Saved so that
// ShowResult can still show the time.
void TSatellitensuche::Activate(std::int32_t count, const TObserverRecord& record, const TSatelliteSettings& settings) {
  setWindowTitle(Tr("Satelliten", "Satellites"));
  boxLabel_->setText(Tr("A&ktuell verwendete Satelliten:", "A&ctually used satellites:"));
  find_->setText(Tr("&Sichtbarkeit suchen", "&Search visibility"));
  abort_->setText(Tr("&Abbruch", "Cancel"));
  back_->setText(Tr("Zeitschritt &zurück", "Step &back"));
  forward_->setText(Tr("Zeitschritt &vorwärts", "Step &forewards"));
  ok_->setText(Tr("Schließen &und übernehmen", "Close and &use new settings"));
  close_->setText(Tr("&Abbruch", "&Cancel"));
  ApplyDialogButtonLanguage(nullptr, help_);
  abort_->setEnabled(false);
  status_->clear();
  search_.TwilightLimitDeg = TwilightLimit(settings.TwilightChoice);
  azimuthOrigin_ = settings.AzimuthOrigin;
  search_.EpochWindowDays = settings.EpochWindowDays;
  filling_ = true;
  box_->clear();
  const int n = std::clamp(count, 0, kSatelliteSlots);
  for (int s = 1; s <= n; ++s) box_->addItem(QString::fromStdString(SatelliteNames[static_cast<std::size_t>(s)]));
  // An out-of-range current number falls back to 1. With n = 0, chosen_ becomes 0, so no satellite
  // is reported back.
  const int current = CurrentSatelliteNumber >= 1 && CurrentSatelliteNumber <= n ? CurrentSatelliteNumber : 1;
  if (n > 0) box_->setCurrentIndex(current - 1);
  filling_ = false;
  const bool any = n > 0;
  find_->setEnabled(any);
  back_->setEnabled(any);
  forward_->setEnabled(any);
  chosen_ = any ? current : 0;
  search_.Saved = record;
  LocalTimeToUT(search_.Saved);
  if (any) {
    search_.SelectSatellite(current);
  } else {
    search_.Record = search_.Saved;
  }
  ShowResult();
}

void TSatellitensuche::SatelliteChanged(int index) {
  if (index < 0) return;
  chosen_ = index + 1;
  status_->clear();
  search_.SelectSatellite(index + 1);
  ShowResult();
}

// Abort is enabled exactly when everything else is disabled, i.e. while a search runs.
void TSatellitensuche::EnableControls(bool enable) {
  box_->setEnabled(enable);
  find_->setEnabled(enable);
  back_->setEnabled(enable);
  forward_->setEnabled(enable);
  ok_->setEnabled(enable);
  close_->setEnabled(enable);
  abort_->setEnabled(!enable);
}

// Runs synchronously, with a wait cursor and the status hidden. Only a found pass changes chosen_,
// and cancelled or failed searches leave a status text.
void TSatellitensuche::SearchClick() {
  if (box_->count() == 0) return;
  status_->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  EnableControls(false);
  search_.Satellite = box_->currentIndex() + 1;
  const TSatelliteVisibilitySearch::TOutcome outcome = search_.Search();
  EnableControls(true);
  QApplication::restoreOverrideCursor();
  status_->clear();
  if (outcome == TSatelliteVisibilitySearch::TOutcome::Found) {
    chosen_ = search_.Satellite;
  } else if (outcome == TSatelliteVisibilitySearch::TOutcome::Cancelled) {
    status_->setText(Tr("Suche abgebrochen", "Search canceled"));
  } else {
    status_->setText(Tr("Keine Sichtbarkeit gefunden.", "No visibility found."));
  }
  status_->show();
  ShowResult();
}

// Only reachable while Search is in its progress hook, because that is where events get processed.
void TSatellitensuche::CancelSearchClick() { search_.Cancelled = true; }

void TSatellitensuche::StepBackClick() {
  if (box_->count() == 0) return;
  search_.StepBack();
  ShowResult();
}

void TSatellitensuche::StepForwardClick() {
  if (box_->count() == 0) return;
  search_.StepForward();
  ShowResult();
}

// Record is kept in UT, so a copy is converted to local time for the date line. UT hours come from
// the fraction of Mjd, e.g. Mjd 60000.75 gives 18.0 h.
void TSatellitensuche::ShowResult() {
  TObserverRecord r = search_.Record;
  UTToLocalTime(r);
  lines_[0]->setText("JD: " + Fixed(MjdToJd(r.Mjd), 5));
  std::string local, ut;
  HourToTimeText(r.LocalHours, local);
  double utHours = (r.Mjd - std::floor(r.Mjd)) * 24.0;
  HourToTimeText(utHours, ut);
  QString when = QString::fromStdString(WeekdayNames[static_cast<std::size_t>(std::clamp(r.Weekday, 0, 6))]) + " " +
                 QString("%1.%2.%3").arg(r.Day).arg(r.Month).arg(r.Year) + " " + QString::fromStdString(local) + " ";
  // Zones without a name are written as an offset. Named zones get their name plus any extra
  // minutes, e.g. "+30min".
  if (ZoneBeyondNames(r.Zone, r.ZoneMinutes)) {
    when += QString::fromStdString(ZoneOffsetName(r.Zone, r.ZoneMinutes));
  } else {
    when += QString::fromStdString(ZoneName(r.Zone));
    if (r.ZoneMinutes != 0) when += "+" + QString::number(r.ZoneMinutes) + "min";
  }
  when += " " + QString::fromStdString(DaylightSavingMarks[r.DaylightHours != 0 ? 1 : 0]) + " " +
          QString::fromStdString(ut) + " UT";
  lines_[1]->setText(when);
  const TSatelliteResult& s = search_.Last;
  if (box_->count() == 0 || s.Computable == 0) {
    const QString none = box_->count() == 0
                             ? Tr("Keine Satellitenbahnelemente geladen.", "No satellite elements loaded.")
                             : Tr("Nicht berechenbar", "Not computable");
    lines_[2]->setText(none);
    for (int i = 3; i < kLines; ++i) lines_[i]->clear();
    return;
  }
  const QString degree = QString::fromUtf8("°");
  lines_[2]->setText("h: " + Fixed(s.Elevation, 1) + degree);
  // The azimuth is shifted by the configured origin and wrapped, e.g. origin 180 with azimuth 270
  // gives 90.
  lines_[3]->setText("Az: " + Fixed(Mod360(azimuthOrigin_ + s.Azimuth), 1) + degree);
  lines_[4]->setText(Tr("Breite: ", "Latitude: ") + Fixed(s.Latitude, 2) + degree);
  lines_[5]->setText(Tr("Länge: ", "Longitude: ") + Fixed(s.Longitude, 2) + degree);
  lines_[6]->setText(Tr("Höhe: ", "Altitude: ") + Fixed(s.Height, 1) + " km");
  lines_[7]->setText("RD: " + Fixed(s.Range, 1) + " km");
  lines_[8]->setText(s.Lit != 0 ? Tr("Beleuchtet", "Not eclipsed") : Tr("Unbeleuchtet", "Eclipsed"));
}

// One line per label, in display order, including any empty ones.
QString TSatellitensuche::ResultText() const {
  QStringList parts;
  for (const QLabel* line : lines_) parts << line->text();
  return parts.join('\n');
}

// On Accepted, the caller's record takes the search time converted back to local time.
// CurrentSatelliteNumber changes only when a satellite was chosen.
int ShowSatelliteVisibilityDialog(std::int32_t count, TObserverRecord& record, const TSatelliteSettings& settings) {
  TSatellitensuche form(QApplication::activeWindow());
  form.Activate(count, record, settings);
  const int result = RunDialog(form);
  if (result == QDialog::Accepted) {
    TObserverRecord r = form.Search().Record;
    UTToLocalTime(r);
    record = r;
    if (form.ChosenSatellite() > 0) CurrentSatelliteNumber = form.ChosenSatellite();
  }
  return result;
}

}  // namespace kvx
