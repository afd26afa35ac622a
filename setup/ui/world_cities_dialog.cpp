/*
 * Lets the user pick a location from a world city database and fills an observer record with its
 * coordinates and time zone. The constructor opens the database, reads a name index and a zone
 * list kept beside it, builds the search and browse widgets and restores three search settings,
 * which the destructor writes back. Results come either from a name search (Search) or from a run
 * of record numbers (ShowPage). Both refill results_ and the list widget together through
 * ClearResults and AddResult, so list row i always stands for record results_[i]. Choosing a row
 * copies the city into the dialog's own record_, and ShowWorldCitiesDialog copies the location
 * fields back to the caller only when the dialog is accepted.
 */
#include "setup/ui/world_cities_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "core/text_conversion.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/dialog_rows.h"
#include "platform/qt/language_text.h"
#include "platform/qt/named_widgets.h"
#include "platform/settings_store.h"
#include "platform/text_encoding.h"
#include "setup/city_zones.h"

namespace kvx {

namespace {

// Settings section shared by the constructor, which reads the three search options, and the
// destructor, which writes them back.
constexpr const char* kSection = "CitiesDatabase";

// Decimal degrees and D°MM'SS''.
QString DegreesText(double degrees) {
  const std::string packed = FloatToTextSep(FormatFixed(DegToDmsPackedSec(degrees), 0, 4));
  // QString::number always writes '.', so it is swapped for the locale decimal separator; the text
  // in parentheses is the same angle in degree-minute-second form.
  return QString::number(degrees, 'f', 4).replace('.', QChar(IntlSeparators.Decimal)) + "  (" +
         QString::fromStdString(DmsTextWithMarks(packed)) + ")";
}

}  // namespace

TDlgCities::TDlgCities(const std::string& folder, const std::string& fileName, const TObserverRecord& record,
                       bool keepUT, QWidget* owner)
    : QDialog(owner), record_(record) {
  SetHelpSection(this, "world-cities");
  SettingsStore& settings = CurrentSettingsStore();
  // The stored value is clamped to the spin box range 1..35, so a hand-edited entry of 50 becomes
  // 35; 3 is used when the key is absent.
  fullSearchLength_ = static_cast<int>(std::clamp<std::int64_t>(settings.IntegerOr(kSection, "Suchlaenge", 3), 1, 35));
  // Clamped to 1..100000, the same range as the pageSize_ spin box; defaults to 100 records per
  // page.
  previewCount_ =
      static_cast<int>(std::clamp<std::int64_t>(settings.IntegerOr(kSection, "Previewcount", 100), 1, 100000));
  // Nonzero, the default, selects searching after Enter; zero selects searching while typing.
  const bool onEnter = settings.IntegerOr(kSection, "Sofortsuche", 1) != 0;

  file_.Open(folder + "/" + fileName);
  std::string indexText, error;
  // The index is accepted only if it can be read and it parses against the record count of the
  // opened database. Without it, name search and the letter jumps are disabled, but browsing by
  // record number still works.
  indexValid_ = ReadFileBytes(folder + "/" + kCityIndexFileName, indexText, error) &&
                ParseCityIndex(indexText, file_.Count(), index_);
  if (!indexValid_) {
    ShowMessage("Die Datei " + folder + "/" + kCityIndexFileName +
                    " ist unvollständig oder passt nicht zur Ortsdatenbank. Die Suche nach Namen ist abgeschaltet.",
                "The file " + folder + "/" + kCityIndexFileName +
                    " is incomplete or does not fit the database. The search by name is switched off.",
                MessageIcon::Error);
  }
  zones_ = LoadCityZones(folder + "/" + kCityZonesFileName);
  // The zone list must hold an entry for every record; a shorter list is dropped entirely, so
  // ChooseResult estimates the zone from longitude for every city.
  if (zones_.size() < static_cast<std::size_t>(file_.Count())) zones_.clear();

  setWindowTitle(Tr("In weltweiter Ortsdatenbank suchen", "Search in the worldwide database"));
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;

  auto* searchBox = new QGroupBox(Tr("Ort nach Bezeichnung suchen", "Find location by name"), this);
  auto* searchGrid = new QGridLayout(searchBox);
  auto* searchLabel = new QLabel(Tr("S&uchen:", "Find:"), searchBox);
  searchGrid->addWidget(searchLabel, 0, 0);
  search_ = NewNamed<QLineEdit>("search", searchBox);
  // Key presses in the search field go through eventFilter first, for Enter handling and the
  // leading wildcard rules.
  search_->installEventFilter(this);
  search_->setEnabled(indexValid_);
  searchGrid->addWidget(search_, 0, 1);
  stopButton_ = NamedButton(searchBox, Tr("Stop", "Stop"), "stop");
  stopButton_->setEnabled(false);
  searchGrid->addWidget(stopButton_, 0, 2);
  searching_ = new QLabel(Tr("Suche läuft", "Searching..."), searchBox);
  searching_->hide();
  searchGrid->addWidget(searching_, 1, 1);
  auto* modeBox = new QGroupBox(Tr("Suchmodus", "Starting search"), searchBox);
  auto* modeLayout = new QVBoxLayout(modeBox);
  typingMode_ =
      NewNamed<QRadioButton>("typingMode", Tr("Während der Eingabe suchen", "Immediately when typing"), modeBox);
  enterMode_ = NewNamed<QRadioButton>("enterMode", Tr("Nach ENTER suchen", "After pressing <ENTER>"), modeBox);
  (onEnter ? enterMode_ : typingMode_)->setChecked(true);
  modeLayout->addWidget(typingMode_);
  modeLayout->addWidget(enterMode_);
  searchGrid->addWidget(modeBox, 2, 0, 1, 3);
  auto* lengthRow = new QHBoxLayout;
  auto* lengthLabel = new QLabel(Tr("Volle Trefferliste &nach", "Schow list with matches after"), searchBox);
  lengthRow->addWidget(lengthLabel);
  fullLength_ = NewSpinBox(searchBox, "fullLength", 1, 35);
  fullLength_->setValue(fullSearchLength_);
  lengthRow->addWidget(fullLength_);
  lengthRow->addWidget(new QLabel(Tr("Zeichen", "Characters"), searchBox));
  searchGrid->addLayout(lengthRow, 3, 0, 1, 3);
  auto* help = NamedButton(searchBox, Tr("Suchhi&lfe", "He&lp on search"), "help");
  searchGrid->addWidget(help, 4, 0);
  left->addWidget(searchBox);

  auto* resultsLabel = new QLabel(Tr("&Suchergebnisse", "Results"), this);
  left->addWidget(resultsLabel);
  results_List_ = NewNamed<QListWidget>("results", this);
  left->addWidget(results_List_, 1);
  countLabel_ = NewNamed<QLabel>("count", this);
  left->addWidget(countLabel_);
  auto* findRow = new QHBoxLayout;
  auto* findLabel = new QLabel(Tr("In Ergebnisliste suc&hen:", "Find in results:"), this);
  findRow->addWidget(findLabel);
  findInResults_ = NewNamed<QLineEdit>("findInResults", this);
  findRow->addWidget(findInResults_);
  left->addLayout(findRow);
  layout->addLayout(left, 3);

  auto* right = new QVBoxLayout;
  auto* place = new QGridLayout;
  nameLabel_ = NewNamed<QLabel>("name", this);
  QFont bold = nameLabel_->font();
  bold.setBold(true);
  nameLabel_->setFont(bold);
  place->addWidget(nameLabel_, 0, 0, 1, 2);
  latitudeLabel_ = NewNamed<QLabel>("latitude", this);
  longitudeLabel_ = NewNamed<QLabel>("longitude", this);
  AddCaptionedField(place, 1, 0, Tr("Geogr. Breite:", "Latitude:"), latitudeLabel_);
  AddCaptionedField(place, 2, 0, Tr("Geogr. Länge:", "Longitude:"), longitudeLabel_);
  zone_ = NewSpinBox(this, "zone", -12, 12);
  // Beyond 12 h the zone's rest is in the minutes (+14 h: 12 h and 120 min).
  minutes_ = NewSpinBox(this, "minutes", -720, 720);
  auto* zoneLabel = new QLabel(Tr("&Zeitzone (geschätzt:)", "Time zone (assumed):"), this);
  place->addWidget(zoneLabel, 3, 0);
  place->addWidget(zone_, 3, 1);
  place->addWidget(new QLabel(Tr("Zusätzliche Differenz zur Zeitzone in Minuten:",
                                 "Additional difference to the time zone in minute:"),
                              this),
                   4, 0);
  place->addWidget(minutes_, 4, 1);
  keepUT_ = NewNamed<QCheckBox>("keepUT", Tr("&Weltzeit beibehalten", "Do not change UT"), this);
  keepUT_->setChecked(keepUT);
  place->addWidget(keepUT_, 5, 0, 1, 2);
  right->addLayout(place);

  auto* browse = new QGroupBox(Tr("Nach Datensatznummer suchen", "Find by dataset number"), this);
  auto* browseGrid = new QGridLayout(browse);
  auto* numberLabel = new QLabel(Tr("Date&nsatznummer:", "Dataset number:"), browse);
  browseGrid->addWidget(numberLabel, 0, 0);
  recordNumber_ = NewNamed<QLineEdit>("recordNumber", browse);
  browseGrid->addWidget(recordNumber_, 0, 1, 1, 3);
  scrollBar_ = NewNamed<QScrollBar>("scrollBar", Qt::Horizontal, browse);
  // Scroll position equals record number minus one. The max with 0 keeps the maximum from going
  // negative when the database is empty.
  scrollBar_->setRange(0, static_cast<int>(std::max<std::int64_t>(0, file_.Count() - 1)));
  browseGrid->addWidget(scrollBar_, 1, 0, 1, 4);
  const char* moves[4][2] = {{"<<", "pageBack10"}, {"<", "pageBack"}, {">", "pageForward"}, {">>", "pageForward10"}};
  // The four buttons move by ten pages back, one page back, one page forward and ten pages
  // forward.
  const int steps[4] = {-10, -1, 1, 10};
  for (int m = 0; m < 4; ++m) {
    auto* button = NamedButton(browse, QString::fromLatin1(moves[m][0]), moves[m][1]);
    browseGrid->addWidget(button, 2, m);
    connect(button, &QPushButton::clicked, this, [this, step = steps[m]] {
      // Paging counts from the first record shown. With 201 first and a page size of 100, ">>"
      // asks for 201 + 10 * 100 = 1201, and ShowPage clamps this to 1..count. With no results,
      // paging starts from record 1.
      const std::int64_t first = results_.empty() ? 1 : results_.front();
      ShowPage(first + static_cast<std::int64_t>(step) * previewCount_);
    });
  }
  browseGrid->addWidget(new QLabel(Tr("Datensätze im voraus anzeigen", "Number of datasets for preview"), browse), 3, 0,
                        1, 3);
  pageSize_ = NewSpinBox(browse, "pageSize", 1, 100000);
  pageSize_->setValue(previewCount_);
  browseGrid->addWidget(pageSize_, 3, 3);
  right->addWidget(browse);

  letters_ = NewNamed<QListWidget>("letters", this);
  letters_->setFlow(QListView::LeftToRight);
  letters_->setWrapping(true);
  letters_->setMaximumHeight(70);
  // The row of a letter is used directly as an index into index_: the blank entry is row 0, 'a' is
  // row 1 and 'z' is row 26.
  letters_->addItem(" ");
  for (char c = 'a'; c <= 'z'; ++c) letters_->addItem(QString(QChar(c)));
  letters_->setEnabled(indexValid_);
  right->addWidget(letters_);
  right->addStretch();

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = NamedButton(this, Tr("&OK", "&OK"), "ok");
  ok_->setEnabled(false);
  auto* cancel = NamedButton(this, Tr("&Abbrechen", "&Cancel"), "cancel");
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  right->addLayout(buttons);
  layout->addLayout(right, 2);

  searchLabel->setBuddy(search_);
  lengthLabel->setBuddy(fullLength_);
  resultsLabel->setBuddy(results_List_);
  findLabel->setBuddy(findInResults_);
  zoneLabel->setBuddy(zone_);
  numberLabel->setBuddy(recordNumber_);

  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(stopButton_, &QPushButton::clicked, this, [this] { stop_ = true; });
  connect(help, &QPushButton::clicked, this, [] {
    // The title is only given for the German text; in English an empty title is passed.
    ShowMessage(CitySearchHelpText(false), CitySearchHelpText(true), MessageIcon::Information, MessageButtons::Ok,
                LanguageEnglish != 0 ? "" : "Hilfe zur Suche");
  });
  connect(search_, &QLineEdit::textEdited, this, [this] {
    // In typing mode every user edit starts a new search; in enter mode, eventFilter starts it
    // instead.
    if (typingMode_->isChecked()) Search();
  });
  // Manual edits of the zone and the minutes write straight into record_, so they override what
  // ChooseResult computed. ChooseResult's own setValue calls also arrive here.
  connect(zone_, &QSpinBox::valueChanged, this, [this](int v) { record_.Zone = v; });
  connect(minutes_, &QSpinBox::valueChanged, this, [this](int v) { record_.ZoneMinutes = v; });
  // These two values are only kept in members here and are saved by the destructor.
  connect(fullLength_, &QSpinBox::valueChanged, this, [this](int v) { fullSearchLength_ = v; });
  connect(pageSize_, &QSpinBox::valueChanged, this, [this](int v) { previewCount_ = v; });
  connect(results_List_, &QListWidget::currentRowChanged, this, &TDlgCities::ChooseResult);
  // The first row whose text starts with the typed prefix, ignoring case, becomes current, which
  // triggers ChooseResult. Empty text leaves the selection alone.
  connect(findInResults_, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (text.isEmpty()) return;
    for (int row = 0; row < results_List_->count(); ++row) {
      if (results_List_->item(row)->text().startsWith(text, Qt::CaseInsensitive)) {
        results_List_->setCurrentRow(row);
        return;
      }
    }
  });
  connect(recordNumber_, &QLineEdit::editingFinished, this, &TDlgCities::ReadRecordNumber);
  connect(scrollBar_, &QScrollBar::valueChanged, this, [this](int value) {
    // ShowPage moves the scroll bar itself while busy_ is set, so this check stops it from calling
    // itself again. value + 1 turns the position back into a record number.
    if (!busy_) ShowPage(value + 1);
  });
  connect(letters_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // A letter jumps to the record number that the index stores for that row.
    if (indexValid_) ShowPage(index_[letters_->row(item)]);
  });
  UpdateCountLabel();
}

TDlgCities::~TDlgCities() {
  // Runs whether the dialog was accepted or cancelled, so the options are saved in both cases.
  SettingsStore& settings = CurrentSettingsStore();
  settings.WriteInteger(kSection, "Suchlaenge", fullSearchLength_);
  settings.WriteInteger(kSection, "Previewcount", previewCount_);
  settings.WriteInteger(kSection, "Sofortsuche", enterMode_->isChecked() ? 1 : 0);
}

bool TDlgCities::KeepUT() const { return keepUT_->isChecked(); }

bool TDlgCities::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses in the search field are handled here; everything else goes through the normal
  // filtering.
  if (watched != search_ || event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // A wildcard left at the start of the field is cleared before the new key reaches the line edit.
  if (search_->text().startsWith('*') || search_->text().startsWith('?')) search_->clear();
  // While a search runs, SearchCities processes events, so keys typed meanwhile are swallowed
  // rather than changing the text being searched.
  if (busy_) return true;
  // A search text may not begin with '*' or '?'.
  if (search_->text().isEmpty() && (key->text() == "*" || key->text() == "?")) return true;
  // Enter and Return are consumed in both modes; only enter mode starts a search with them.
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    if (enterMode_->isChecked()) Search();
    return true;  // Enter never closes the dialog from here
  }
  // Any other key goes on to the line edit as usual.
  return false;
}

void TDlgCities::Search() {
  if (busy_ || !indexValid_) return;
  const std::string typed = search_->text().toStdString();
  // Empty text, or text that starts with a wildcard, starts no search and leaves the current
  // results in place.
  if (typed.empty() || typed[0] == '*' || typed[0] == '?') return;
  busy_ = true;
  searching_->show();
  stopButton_->setEnabled(true);
  ClearResults();
  // The callback processes pending events during the search, so the Stop button can set stop_
  // while the search is running.
  const TCitySearchResult found = SearchCities(
      file_, index_, typed, fullSearchLength_, [] { QCoreApplication::processEvents(); }, &stop_);
  // stop_ is reset so that the next search does not end at once.
  stop_ = false;
  searching_->hide();
  stopButton_->setEnabled(false);
  busy_ = false;
  // A result that is not full carries no match list. The list then shows a page starting at
  // JumpTo, or stays empty when JumpTo is not positive.
  if (!found.Full) {
    if (found.JumpTo > 0) ShowPage(found.JumpTo);
    return;
  }
  for (std::int64_t n : found.Matches) AddResult(n);
  UpdateCountLabel();
  // Selecting row 0 shows the first match through ChooseResult.
  if (!results_.empty()) results_List_->setCurrentRow(0);
}

void TDlgCities::ShowPage(std::int64_t number) {
  const std::int64_t count = file_.Count();
  if (count == 0) return;
  // The start is clamped to 1..count. For example, with count 5000 and a page size of 100, a
  // request for 4950 lists records 4950..5000 (51 entries), and a request for 0 starts at 1.
  number = std::clamp<std::int64_t>(number, 1, count);
  // busy_ stops the scroll bar's valueChanged handler from calling ShowPage again when setValue
  // fires it below.
  busy_ = true;
  recordNumber_->setText(QString::number(number));
  scrollBar_->setValue(static_cast<int>(number - 1));
  ClearResults();
  const std::int64_t last = std::min<std::int64_t>(count, number + previewCount_ - 1);
  for (std::int64_t n = number; n <= last; ++n) AddResult(n);
  busy_ = false;
  UpdateCountLabel();
  // Selecting the first row updates the place panel through ChooseResult.
  results_List_->setCurrentRow(0);
}

void TDlgCities::ReadRecordNumber() {
  if (busy_) return;
  const QString text = recordNumber_->text().trimmed();
  bool ok = false;
  const qlonglong number = text.toLongLong(&ok);
  // Text that does not parse, or that has a minus sign, is replaced by the first record number
  // shown, or cleared when nothing is listed. Numbers past the end are clamped by ShowPage.
  if (!ok || text.contains('-')) {  // no sign: a record number is never negative
    recordNumber_->setText(results_.empty() ? QString() : QString::number(results_.front()));
    return;
  }
  ShowPage(number);
}

void TDlgCities::ClearResults() {
  results_.clear();
  results_List_->clear();
}

void TDlgCities::AddResult(std::int64_t number) {
  results_.push_back(number);
  // Names are stored in the Windows-1252 code page and converted to UTF-8 for display.
  results_List_->addItem(QString::fromStdString(Cp1252ToUtf8(file_.Name(number))));
}

void TDlgCities::UpdateCountLabel() {
  // Shows, for example, "100 of 5000": the number listed against the number of records in the
  // database.
  countLabel_->setText(QString::number(results_.size()) + Tr(" von ", " of ") + QString::number(file_.Count()));
}

void TDlgCities::ChooseResult(int row) {
  // Row -1 arrives when the list is cleared; it and any row outside results_ are ignored.
  if (row < 0 || row >= static_cast<int>(results_.size())) return;
  const std::int64_t number = results_[row];
  const tcitieobj city = file_.Record(number);
  nameLabel_->setText(QString::fromStdString(Cp1252ToUtf8(city.Name)));
  if (!city.Usable()) {  // damaged coordinates are never taken over
    latitudeLabel_->setText("-");
    longitudeLabel_->setText("-");
    ok_->setEnabled(false);
    return;
  }
  latitudeLabel_->setText(DegreesText(city.Latitude));
  longitudeLabel_->setText(DegreesText(city.Longitude));
  TZoneOffsets offsets;
  // Zone names are indexed by record number minus one. A record outside the list, which includes
  // every record when the list was dropped, gets an empty name.
  const std::string zoneName = number <= static_cast<std::int64_t>(zones_.size()) ? zones_[number - 1] : "";
  // The zone is looked up at the observer's date. If that fails, it is estimated from longitude,
  // with no extra minutes and no daylight hours.
  if (!ZoneOffsetsAt(zoneName, record_.Mjd, offsets)) {
    offsets = TZoneOffsets{EstimatedZone(city.Longitude), 0, 0};
  }
  // These setValue calls also fire the handlers that write record_.Zone and ZoneMinutes; the
  // assignments below set the same values in any case.
  zone_->setValue(offsets.Zone);
  minutes_->setValue(offsets.ZoneMinutes);
  record_.Longitude = city.Longitude;
  record_.Latitude = city.Latitude;
  record_.Zone = offsets.Zone;
  record_.ZoneMinutes = offsets.ZoneMinutes;
  record_.DaylightHours = offsets.DaylightHours;
  record_.PlaceName = Cp1252ToUtf8(city.Name);
  // OK stays disabled until a city with usable coordinates has been chosen.
  ok_->setEnabled(true);
}

void ShowWorldCitiesMissing() {
  ShowMessage("Datei mit weltweiter Datenbank nicht gefunden. Bitte geben sie den Pfad an.",
              "File with world wide database with location not found. Please select the folder.", MessageIcon::Error);
}

bool ShowWorldCitiesDialog(const std::string& folder, const std::string& fileName, TObserverRecord& record,
                           bool& keepUT, QWidget* owner) {
  std::error_code ignored;
  // The database and its index must both be regular files. The error_code overload reports a
  // filesystem error as false instead of throwing.
  if (!std::filesystem::is_regular_file(folder + "/" + fileName, ignored) ||
      !std::filesystem::is_regular_file(folder + "/" + kCityIndexFileName, ignored)) {
    ShowWorldCitiesMissing();
    return false;
  }
  // The dialog works on its own copy of the record, so cancelling leaves the caller's record
  // untouched.
  TDlgCities dialog(folder, fileName, record, keepUT, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  const TObserverRecord& chosen = dialog.Record();
  // Only the location and zone fields are copied back; other fields of the caller's record keep
  // their values.
  record.PlaceName = chosen.PlaceName;
  record.Longitude = chosen.Longitude;
  record.Latitude = chosen.Latitude;
  record.Zone = chosen.Zone;
  record.ZoneMinutes = chosen.ZoneMinutes;
  record.DaylightHours = chosen.DaylightHours;
  keepUT = dialog.KeepUT();
  return true;
}

}  // namespace kvx
