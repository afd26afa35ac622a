/*
 * Implements the main window's settings menu commands and wires them into the command host:
 * configuration files, switching between workbook and result grid, option dialogs, tool-tip hints,
 * the clock bar, movable feasts, the manual, the external spreadsheet program and the world city
 * database. InstallSettingsCommands is the entry point. It registers handlers by menu item name
 * and chains new behaviour onto the host's existing hooks, calling the previous function first.
 * Helper objects are parented to the main window, so Qt deletes them with it. TIdleWork checks the
 * asteroid lists on first activation, then keeps the Moon cache in line with the period start each
 * time menus are refreshed.
 */
#include "app/ui/settings_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/asteroid_list_check.h"
#include "app/config_file.h"
#include "app/file_dialog_request.h"
#include "app/file_dialog_texts.h"
#include "app/history_list.h"
#include "app/main_form_state.h"
#include "app/menu_table.h"
#include "app/settings_io.h"
#include "app/table_document.h"
#include "app/ui/command_host.h"
#include "app/ui/document_commands.h"
#include "app/ui/element_commands.h"
#include "app/ui/menu_commands.h"
#include "app/ui/sheet_commands.h"
#include "app/ui/table_commands.h"
#include "app/ui/worksheet_options_dialog.h"
#include "app/window_commands.h"
#include "app/workbook_document.h"
#include "core/observer_record.h"
#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "eclipses/star_catalogue.h"
#include "engine/table_globals.h"
#include "engine/ui/mystringgrid_view.h"
#include "platform/ascii_case.h"
#include "platform/desktop_opener.h"
#include "platform/file_dialog.h"
#include "platform/folder_chooser.h"
#include "platform/globals.h"
#include "platform/help.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "setup/clock_list.h"
#include "setup/ui/clocks_dialog.h"
#include "setup/ui/data_formats_dialog.h"
#include "setup/ui/date_place_dialog.h"
#include "setup/ui/location_dialog.h"
#include "setup/ui/numeric_options_dialog.h"
#include "setup/ui/world_cities_dialog.h"
#include "theories/moon_cache.h"
#include "workbook/ui/workbook_view.h"

namespace kvx {

namespace {

constexpr const char* kCitiesFile = "cities.ved";

// The period's start record; the clock dialog copies it and the world city command overwrites it.
TObserverRecord& Start(TWindowRecords& records) { return records.Period().Start; }

// Removes every '&' so menu captions with access keys read as plain text inside messages.
std::string WithoutAccessKey(const char* caption) {
  std::string text = caption;
  std::erase(text, '&');
  return text;
}

std::string ExternalProgram(TWindowRecords& records) { return records.StoredSettings().ExternalApplication; }

// --- configuration files ------------------------------------------------------------

FileDialogRequest ConfigRequest(TWindowRecords& records, const char* dialog, const std::string& start) {
  FileDialogRequest request = FileDialogRequestOf(dialog);
  // An empty start falls back to the data folder; the default extension makes typed names end in
  // .ocf.
  request.start = start.empty() ? records.DataFolder() : start;
  request.defaultExtension = "ocf";
  return request;
}

std::string DefaultConfigPath(TWindowRecords& records) { return records.DataFolder() + "/" + kDefaultConfigFileName; }

void AfterConfigurationChange(TCommandHost& host) {
  host.UpdateStatusLine();
  // RefreshMenusHook is chained in InstallSettingsCommands, so this also arms the Moon cache
  // keeper.
  if (host.RefreshMenusHook) host.RefreshMenusHook();
}

void Dateiffnen1Click(TCommandHost& host) {
  const std::optional<std::string> path = AskOpenFileName(ConfigRequest(host, "OpenDialog", {}));
  // Nothing changes when the dialog is cancelled or loading fails.
  if (path && host.LoadConfiguration(*path)) AfterConfigurationChange(host);
}

void SaveConfigurationAs(TCommandHost& host) {
  const std::string current = host.Configuration().FileName();
  const std::optional<std::string> path =
      AskSaveFileName(ConfigRequest(host, "SaveDialog", current.empty() ? DefaultConfigPath(host) : current));
  if (path) host.SaveConfiguration(*path);
}

void Dateispeichern1Click(TCommandHost& host) {
  const std::string name = host.Configuration().FileName();
  // A configuration not yet saved under a name goes through Save As.
  if (name.empty()) {
    SaveConfigurationAs(host);
  } else {
    host.SaveConfiguration(name);
  }
}

// The period of the loaded configuration: its start and end records, the
// automatic-end switch as it was saved, and its step.
void DatumausKonfiguration2Click(TCommandHost& host) {
  // Without a loaded configuration file there is no record to read the period from.
  if (host.Configuration().FileName().empty()) return;
  TConfigSettings stored = ReadConfigRecord(host.Configuration().Record());
  // The stored values are clamped before they reach the period state.
  ClampConfigSettings(stored);
  TEphemerisPeriodState& period = host.Period();
  TTableState& table = host.TableState();
  RestoreSavedPeriod(period, stored.Start, stored.End);
  TakeSavedPeriodLength(period, stored.PeriodDays, stored.PeriodHours);
  period.Step = stored.Step;
  // The table is marked changed and recomputed so the restored period takes effect at once.
  table.DateListMode = 0;
  table.TableChanged = 1;
  host.Tables().ComputeWithoutKind();
  host.UpdateStatusLine();
}

// --- view ---------------------------------------------------------------------------

// Tool tips only while hints are shown.
class THintFilter : public QObject {
 public:
  explicit THintFilter(TCommandHost& host) : QObject(&host.Window()), host_(host) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The Hints flag is read on every tool-tip event, so toggling the menu item works without
    // reinstalling the filter; returning true swallows the tool tip.
    if (event->type() == QEvent::ToolTip && !host_.StoredSettings().Window.Hints) return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  TCommandHost& host_;
};

void ApplyView(TCommandHost& host) {
  TDocumentState& s = host.DocumentState();
  // WorkbookView is nonzero for the workbook, zero for the result grid.
  const bool sheet = s.WorkbookView != 0;
  host.CentralStack()->setCurrentWidget(sheet ? static_cast<QWidget*>(host.WorkbookView())
                                              : static_cast<QWidget*>(host.GridView()));
  host.Commands().SetChecked("Tabellenkalkulation1", sheet);
  // The grid layout is reapplied only when the grid becomes visible.
  if (!sheet) ApplyGridLayout(host.Grid(), host.Documents().Look());
  host.Documents().ShowLook();
  host.RefreshMenuStates();
  // Needed because the external program's second item is shown only in the workbook view.
  if (host.UpdateExternalProgramMenu) host.UpdateExternalProgramMenu();
}

// Workbook or result grid: the document is left (after the question), a
// new one begun, and the other view shown.
void Tabellenkalkulation1Click(TCommandHost& host) {
  TDocumentState& s = host.DocumentState();
  if (!host.Documents().MayLeave()) {
    // When the user stays, the check mark is set back to the current view, since the click may
    // already have toggled it.
    host.Commands().SetChecked("Tabellenkalkulation1", s.WorkbookView != 0);
    return;
  }
  host.Documents().BeginNewDocument(s.DefaultSheetNumber);
  // Flips between 0 and 1 after the new document is begun.
  s.WorkbookView = s.WorkbookView != 0 ? 0 : 1;
  ApplyView(host);
}

// --- options --------------------------------------------------------------------------

void Optionen2Click(TCommandHost& host) {
  TComputingSettings& computing = host.Computing();
  TStarCatalogueState& catalogue = host.StarCatalogueState();
  TNumericOptions options = computing.NumericOptions;
  // "Umfassende Berechnung" is the large star catalogue's setting.
  std::uint8_t fullCalculation = catalogue.Setting == 2 ? 1 : 0;
  // Only a result of 1 applies the options; any other result leaves everything unchanged.
  if (ShowNumericOptionsDialog(options, fullCalculation, true, &host.Window()) != 1) return;
  computing.NumericOptions = options;
  host.SetMoonCacheSpan(options.MoonCacheSpan);
  host.SetMoonCacheOrder(options.MoonCacheOrder);
  // Leading zeros are passed on only when element dialog commands exist.
  if (TElementDialogCommands* dialogs = ElementDialogCommandsOf(host))
    dialogs->SetLeadingZeros(options.LeadingZeros, true);
  // A new catalogue is loaded in the background while the old one stays in
  // use.
  const std::uint8_t before = catalogue.Setting;
  const std::shared_ptr<const TStarCatalogue> previous = host.StarCatalogue();
  // Full calculation selects catalogue setting 2, otherwise 1.
  host.SetOccultationCatalogueSetting(fullCalculation != 0 ? 2 : 1);
  // Publishing and the thread hook run only when the setting really changed.
  if (catalogue.Setting != before) {
    if (previous) host.PublishStarCatalogue(previous);
    if (host.ThreadTimerHook) host.ThreadTimerHook();
  }
}

void Optionen1Click(TCommandHost& host) {
  TDocumentState& s = host.DocumentState();
  TWorksheetOptions options;
  options.DefaultSheetNumber = s.DefaultSheetNumber;
  options.RecentFilesCount = s.RecentFilesCount;
  options.SeparatorIndex = s.CsvSeparatorIndex;
  if (!ShowWorksheetOptionsDialog(&host.Window(), options)) return;
  // The separator index is clamped to 0..3 before narrowing to a byte.
  s.CsvSeparatorIndex = static_cast<std::uint8_t>(std::clamp(options.SeparatorIndex, 0, 3));
  s.DefaultSheetNumber = options.DefaultSheetNumber;
  s.RecentFilesCount = options.RecentFilesCount;
  // The recent files list is resized to the new count as well as the stored number.
  host.RecentFiles().SetMaxCount(options.RecentFilesCount);
}

void Datenformate1Click(TCommandHost& host) {
  TTableState& table = host.TableState();
  // A result of 1 marks the table changed and recomputes it; any other result does nothing.
  if (ShowDataFormatsDialog(table.DataFormatsFile, &host.Window(), &table.DataFormatsFileSeen) == 1) {
    host.TableState().TableChanged = 1;
    host.Tables().ComputeWithoutKind();
  }
}

void Standardverzeichnisfestlegen1Click(TWindowRecords& records) {
  std::string folder = records.StoredSettings().DefaultFolder;
  if (!SelectFolder(folder, 0, 0)) return;
  // The stored folder always ends in a single '/'.
  records.StoredSettings().DefaultFolder = StripTrailingBackslash(folder) + "/";
}

// --- clock bar ---------------------------------------------------------------------------

class TClockBar : public QObject {
 public:
  // Without a child named Panel3 no view is built; Tick then fills only the grid.
  explicit TClockBar(TCommandHost& host) : QObject(&host.Window()), host_(host), grid_(6, 1) {
    QWidget* bar = host.Window().findChild<QWidget*>(QStringLiteral("Panel3"));
    if (bar == nullptr) return;
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new TMyStringGridView(grid_, bar);
    view_->setObjectName(QStringLiteral("Stringgrid2"));
    const int widths[] = {0, 150, 80, 80, 80, 120};  // name, local time, UT, sidereal time, JD
    // Column 0 keeps its default width; only columns 1 to 5 are set.
    for (int col = 1; col <= 5; ++col) grid_.SetColWidths(col, widths[col]);
    view_->horizontalHeader()->hide();
    view_->verticalHeader()->hide();
    layout->addWidget(view_);
    view_->installEventFilter(this);
  }
  // If Qt already deleted the view with its panel, the QPointer is null and the delete does
  // nothing.
  ~TClockBar() override { delete view_.data(); }

  void Tick() {
    const double mjd = CurrentMjdUtc();
    FillClockGrid(grid_, host_.Clocks(), mjd);
    if (view_ != nullptr) {
      // Row count minus one, at least 1 and at most 6 rows, plus both frame edges. Example: 4 grid
      // rows give 3 rows of section height plus 2 frame widths for the panel.
      const int rows = std::max(1, grid_.RowCount() - 1);
      view_->parentWidget()->setFixedHeight(std::min(rows, 6) * view_->verticalHeader()->defaultSectionSize() +
                                            2 * view_->frameWidth());
    }
  }

  tmystringgrid& Grid() { return grid_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A double-click on the clock grid opens the configuration command and is consumed.
    if (event->type() == QEvent::MouseButtonDblClick) {
      host_.Commands().Trigger("Uhrenleistekonfigurieren1");
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  TCommandHost& host_;
  tmystringgrid grid_;
  QPointer<TMyStringGridView> view_;  // owned by the bar, which Qt may free first
};

bool EditClockPlace(TObserverRecord& record) {
  // The clock keeps its own weather and refraction, and the keep-UT choice
  // stays as it was.
  bool keepUT = TDatumortForm::KeepUT();
  const std::optional<TObserverRecord> chosen = ChooseLocation(record, keepUT);
  // On cancel the record is left as it was; otherwise only place, zone and height fields are
  // copied.
  if (!chosen) return false;
  record.Latitude = chosen->Latitude;
  record.Longitude = chosen->Longitude;
  record.Zone = chosen->Zone;
  record.ZoneMinutes = chosen->ZoneMinutes;
  record.DaylightHours = chosen->DaylightHours;
  record.Height = chosen->Height;
  record.PlaceName = chosen->PlaceName;
  return true;
}

void Uhrenleistekonfigurieren1Click(TCommandHost& host, TClockBar& bar) {
  TClocksDialogHost clocksHost;
  // The dialog gets a copy of the start record; the bar's shown state goes through the
  // Weltzeituhr1 check mark.
  clocksHost.StartRecord = Start(host);
  clocksHost.ClockBarShown = host.Commands().IsChecked("Weltzeituhr1");
  clocksHost.ShowClockBar = [&host](bool on) { host.Commands().SetChecked("Weltzeituhr1", on); };
  clocksHost.EditPlace = EditClockPlace;
  ShowClocksDialog(host.Clocks(), host.DataFolder(), clocksHost, &host.Window());
  // The grid is refilled at once and the sheets relaid out, because the bar's height may change.
  bar.Tick();
  host.Sheets().FormResize();
}

// --- movable feasts, manual ----------------------------------------------------------------

void RegisterMovableFeasts(TCommandHost& host) {
  // Command 895 is run through the table dispatcher. It writes the feasts for the start year into
  // the workbook and marks the document unsaved.
  host.Tables().Dispatcher().Register(895, [&host] {
    TDocumentState& document = host.DocumentState();
    TEphemerisPeriodState& period = host.Period();
    host.PrepareSheetForBatch();
    WriteMovableFeasts(host.Workbook(), period.Start.Year);
    document.DocumentSaved = 0;
    if (host.TableWrittenHook) host.TableWrittenHook();
  });
  host.Commands().RegisterHandler("BeweglicheFeiertage1", [&host] { host.Tables().PlainCommand(895); });
}

// The manual, else the user's guide of the program's language in the
// shipped data folder.
void Handbuch1Click(TWindowRecords& records) {
  const std::string folder = records.ShippedFolder().empty() ? ShippedDataFolder() : records.ShippedFolder();
  std::string manual = FindManual(folder);
  std::error_code error;
  const std::filesystem::path guide = std::filesystem::path(folder) / HelpFileName(LanguageEnglish != 0);
  // The guide in the language of the program is used only when no manual was found.
  if (manual.empty() && std::filesystem::is_regular_file(guide, error)) manual = guide.string();
  // The message also appears when a found file cannot be opened.
  if (manual.empty() || !OpenWithDesktop(manual)) {
    // The same text in both languages.
    ShowMessage("Handbuch nicht gefunden", "Handbuch nicht gefunden", MessageIcon::Error, MessageButtons::Ok,
                "Kandrevoltinex 4.6");
  }
}

// --- external program ------------------------------------------------------------------------

void ShowProgramStartFailed(const std::string& program) {
  const TMenuRow* menu = FindMenuRow("Objekte1");
  const TMenuRow* item = FindMenuRow("ExternesProgrammfestlegen1");
  // Builds a "Menu|Item" path in each language so the message names the menu item that sets the
  // program.
  const std::string german = WithoutAccessKey(menu->German) + "|" + WithoutAccessKey(item->German);
  const std::string english = WithoutAccessKey(menu->English) + "|" + WithoutAccessKey(item->English);
  ShowMessage("Das Programm " + program +
                  " ließ sich nicht starten. Vielleicht läuft es bereits. Sonst prüfen Sie mit " + german +
                  ", ob der Pfad stimmt.",
              program + " Could not be started. Perhaps it runs already. Otherwise check with " + english +
                  ", whether the path is correct.",
              MessageIcon::Error);
}

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList list;
  for (const std::string& a : arguments) list.append(QString::fromStdString(a));
  // An empty program is reported as failed without an attempt to start it.
  if (program.empty() || !QProcess::startDetached(QString::fromStdString(program), list)) {
    ShowProgramStartFailed(program);
    return false;
  }
  return true;
}

void UpdateExternalProgramMenu(TCommandHost& host) {
  TMenuCommands& c = host.Commands();
  const std::string program = ExternalProgram(host);
  const bool english = LanguageEnglish != 0;
  if (QAction* start = c.Action("ExternesProgramm1")) {
    // The start item appears only once a program is set; the item that shows the workbook also
    // needs the workbook view.
    start->setVisible(!program.empty());
    if (!program.empty()) start->setText(QString::fromStdString(ExternalProgramStartCaption(program, english)));
  }
  if (QAction* show = c.Action("ExternesProgrammstarten1_")) {
    show->setVisible(!program.empty() && host.DocumentState().WorkbookView != 0);
    if (!program.empty()) show->setText(QString::fromStdString(ExternalProgramShowCaption(program, english)));
  }
}

void ExternesProgrammfestlegen1Click(TCommandHost& host) {
  FileDialogRequest request = FileDialogRequestOf("OpenDialog1");
  // The dialog starts at the current program's path, else in /usr/bin.
  request.start = ExternalProgram(host).empty() ? std::string("/usr/bin") : ExternalProgram(host);
  const std::optional<std::string> path = AskOpenFileName(request);
  if (!path) return;
  host.StoredSettings().ExternalApplication = *path;
  UpdateExternalProgramMenu(host);
}

// Saves the workbook, starts a new one and opens the saved file in the
// program. Nothing happens when the save did not complete.
void ExternesProgrammstarten1Click(TCommandHost& host) {
  TWorkbookDocument doc = host.Documents().WorkbookDocument();
  if (!SaveDocument(doc)) return;
  // The file name is taken from the saved copy before a new document replaces the current one.
  const std::string saved = doc.FileName;
  host.Documents().BeginNewDocument(host.DocumentState().DefaultSheetNumber);
  // The program is started only when arguments could be built for the saved file.
  if (const std::optional<std::vector<std::string>> arguments = ExternalProgramArguments(saved)) {
    StartProgram(ExternalProgram(host), *arguments);
  }
}

// --- world city database ---------------------------------------------------------------------

bool CitiesFileIn(const std::string& folder) {
  std::error_code error;
  // The error_code overload turns access failures into false instead of an exception.
  return std::filesystem::is_regular_file(std::filesystem::path(folder) / kCitiesFile, error);
}

void OrdnermitWeltdatenbank1Click(TWindowRecords& records) {
  std::string folder = records.StoredSettings().CitiesDatabase;
  if (!SelectFolder(folder, 0, 0)) return;
  StripTrailingBackslash(folder);
  // A folder without the cities file is rejected and the stored folder stays unchanged.
  if (!CitiesFileIn(folder)) {
    ShowMessage("Der Pfad für die weltweite Ortsdatenbank ist falsch.",
                "The path to the world wide datase with locations ist wrong.", MessageIcon::Error, MessageButtons::Ok,
                LanguageEnglish != 0 ? "File not found" : "Datei nicht gefunden");
    return;
  }
  records.StoredSettings().CitiesDatabase = folder;
}

void WeltweiteDatenbank1Click(TCommandHost& host) {
  std::error_code error;
  // The database shipped into the data folder serves until another is chosen.
  if (!CitiesFileIn(host.StoredSettings().CitiesDatabase) && CitiesFileIn(host.DataFolder())) {
    host.StoredSettings().CitiesDatabase = host.DataFolder();
  }
  const std::string& folder = host.StoredSettings().CitiesDatabase;
  // The index file must be present next to the cities file as well.
  if (!CitiesFileIn(folder) || !std::filesystem::is_regular_file(std::filesystem::path(folder) / "index.ved", error)) {
    ShowMessage("Datei mit weltweiter Datenbank nicht gefunden. Bitte geben sie den Pfad an.",
                "File with world wide database with location not found. Please select the folder.", MessageIcon::Error);
    OrdnermitWeltdatenbank1Click(host);
    // Gives up when the user still has not chosen a folder containing the cities file.
    if (!CitiesFileIn(host.StoredSettings().CitiesDatabase)) return;
  }
  TObserverRecord record = Start(host);
  bool keepUT = TDatumortForm::KeepUT();
  if (!ShowWorldCitiesDialog(host.StoredSettings().CitiesDatabase, kCitiesFile, record, keepUT, &host.Window())) return;
  // Unlike a clock's place, the keep-UT choice from this dialog is stored back.
  TDatumortForm::KeepUT() = keepUT;
  // As the place dialog: with UT kept the local clock follows the new zone.
  if (keepUT) {
    UTToLocalTime(record);
  } else {
    LocalTimeToUT(record);
  }
  // The start record is written back, then the table is recomputed with the new place.
  Start(host) = record;
  host.TableState().TableChanged = 1;
  host.Tables().ComputeWithoutKind();
  host.UpdateStatusLine();
}

// --- activation, idle check, Moon cache --------------------------------------------------

// The first activation of the window: the asteroid-database lists are
// checked in idle time, one entry of each per event-loop turn, and a
// configuration named on the command line is loaded. Afterwards the Moon
// cache is kept over the period start: once after each change, from a
// single-shot zero timer.
class TIdleWork : public QObject {
 public:
  explicit TIdleWork(TCommandHost& host) : QObject(&host.Window()), host_(host) {
    check_timer_ = new QTimer(this);
    // A repeating zero-interval timer runs one check step each time the event loop is idle.
    check_timer_->setInterval(0);
    connect(check_timer_, &QTimer::timeout, this, [this] { CheckStep(); });
    keeper_ = new QTimer(this);
    // Single shot: several arms before it fires give one run.
    keeper_->setSingleShot(true);
    keeper_->setInterval(0);
    connect(keeper_, &QTimer::timeout, this, [this] { KeepMoonCache(); });
    host.Window().installEventFilter(this);
  }

  void ArmMoonCacheKeeper() {
    // Before the asteroid check has finished, arming does nothing; CheckStep arms the keeper when
    // it completes.
    if (check_done_) keeper_->start();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Only the first activation of the main window starts the work; later ones pass through.
    if (watched == parent() && event->type() == QEvent::WindowActivate && !activated_) {
      activated_ = true;
      FormActivate();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void FormActivate() {
    const std::string& data = host_.DataFolder();
    // When halted or without a data folder the check never starts, so check_done_ stays false and
    // the Moon cache keeper never runs.
    if (host_.Halted() || data.empty()) return;
    check_ = TAsteroidListCheck::FromFolder(data);
    // The initial number of list entries, compared after the check to decide whether to save.
    entries_ = check_.Sources().size() + check_.Destinations().size();
    check_timer_->start();
    // A configuration file as the first argument.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) {
      const std::filesystem::path path = arguments[1].toStdString();
      std::error_code error;
      // The extension must be exactly ".ocf", in any letter case, and the file must exist and
      // load.
      if (path.extension().string().size() == 4 && AsciiUpper(path.extension().string()) == ".OCF" &&
          std::filesystem::is_regular_file(path, error) && host_.LoadConfiguration(path.string())) {
        AfterConfigurationChange(host_);
      }
    }
  }

  void CheckStep() {
    const bool done = check_.Step();
    QLabel* panel = host_.Panel("Finsternispanel");
    // The progress text is refreshed only every 20th step, and only when there are entries and the
    // panel exists.
    if (entries_ > 0 && panel != nullptr && check_.Steps() % 20 == 0 && !done) {
      panel->setText(QString::fromUtf8(ByLanguage("Überprüfe Asteroidendatenbank", "Checking asteroid database")) +
                     QStringLiteral(" %1%").arg(check_.Percent()));
      panel->show();
    }
    if (!done) return;
    check_timer_->stop();
    // The lists are saved only when their total size changed. Example: 10 entries before and 8
    // after causes a save.
    if (check_.Sources().size() + check_.Destinations().size() != entries_) check_.Save(host_.DataFolder());
    for (const char* item : {"KonjunktionenundEreignisse1", "Planetoidendatenbank1", "PlanetoidenausDatenbank2",
                             "Asteroidendatenbanken1"}) {
      host_.Commands().SetEnabled(item, true);
    }
    // The panel stays visible while the star catalogue is still loading.
    if (entries_ > 0 && panel != nullptr && host_.StarCatalogueState().Loading == 0) panel->hide();
    check_done_ = true;
    ArmMoonCacheKeeper();
  }

  void KeepMoonCache() {
    const TComputingSettings& computing = host_.Computing();
    const TEphemerisPeriodState& period = host_.Period();
    if (computing.NumericOptions.InterpolateMoon == 0 || !host_.MoonCache().Cache) return;
    const TObserverRecord& r = period.Start;
    // Julian centuries from J2000.0 (MJD 51544.5) in the time scale shifted by delta T. Example:
    // Mjd 51544.5 with delta T 0 gives T=0; Mjd 88069.5 gives T=1.
    const double T = (r.Mjd + r.DeltaTSeconds / 86400.0 - 51544.5) / 36525.0;
    // A non-finite T from bad start data skips the cache update.
    if (!std::isfinite(T)) return;
    host_.MoonCache().Cache->MoonChebEnsure(MoonOptionByte(computing.NumericOptions), host_.Selection(),
                                            computing.Accuracy.VsopLevelA, T);
  }

  TCommandHost& host_;
  QTimer* check_timer_;
  QTimer* keeper_;
  TAsteroidListCheck check_;
  std::size_t entries_ = 0;
  bool activated_ = false;
  bool check_done_ = false;
};

}  // namespace

void NewConfiguration(TCommandHost& host) {
  TMainFormState defaults;
  // A new configuration starts from the startup defaults but keeps the current paths.
  SetStartupDefaults(defaults);
  const TConfigSettings current = host.GatherConfiguration();
  TConfigSettings s;
  s.Paths = current.Paths;
  TakeStateRecords(defaults, s);
  const TTheoryState& theory = host.TheoryState();
  // VSOP87D is chosen when the theory libraries offer it, else the internal theory.
  s.Selection.bytes[0] =
      PlanetTheoryOffered(kPlanetTheoryVsop87D, theory.Libraries, false) ? kPlanetTheoryVsop87D : kPlanetTheoryInternal;
  s.OccultationCatalogue = host.StarCatalogueState().Level >= 1 ? 1 : 0;
  // The name is cleared so the next Save asks for a file.
  host.Configuration().SetName({});
  host.ApplyConfiguration(s);
  // The end follows the start by the default duration.
  host.Period().AutoEnd = defaults.Period.AutoEnd;
  AfterConfigurationChange(host);
}

void SearchForExternalProgram(TCommandHost& host) {
  SettingsStore& store = CurrentSettingsStore();
  // Runs only when no program is set and the search has not been done before.
  if (!ExternalProgram(host).empty() || !store.BoolOr("Settings", "FindExcel", true)) return;
  // The first candidate found on the path is taken.
  for (const char* name : {"localc", "libreoffice", "soffice", "gnumeric"}) {
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!found.isEmpty()) {
      host.StoredSettings().ExternalApplication = found.toStdString();
      break;
    }
  }
  // The flag is cleared whatever the outcome, so the automatic search runs once.
  store.WriteBool("Settings", "FindExcel", false);
  if (ExternalProgram(host).empty()) {
    const MessageResult answer = ShowMessage(
        "Der Pfad zu Tabellenkalkulation wurde nicht gefunden. Dies ist KEIN kritischer Fehler. Sie können lediglich "
        "Tabellenkalkulation nicht direkt aus Kandrevoltinex 4.6 starten. Wollen Sie nach Tabellenkalkulation suchen?",
        "The path to spreadsheet program was not found. This is no critical error, but for the moment you cannot start "
        "spreadsheet program directly from Kandrevoltinex 4.6. Do you want so search for spreadsheet program?",
        MessageIcon::Error, MessageButtons::YesNo,
        LanguageEnglish != 0 ? "Path to excternal application not found" : "Pfad zu externem Programm nicht gefunden");
    if (answer == MessageResult::Yes) ExternesProgrammfestlegen1Click(host);
  }
  UpdateExternalProgramMenu(host);
}

void InstallExternalProgramSearch(TCommandHost& host) {
  std::function<void()> previous = host.ThreadTimerHook;
  // The previous hook runs first. The search waits for a zero-time timer, so it runs after the
  // current event has finished. The host is captured by reference and must outlive the window's
  // timers.
  host.ThreadTimerHook = [&host, previous] {
    if (previous) previous();
    QTimer::singleShot(0, &host.Window(), [&host] { SearchForExternalProgram(host); });
  };
}

void InstallSettingsCommands(TCommandHost& host) {
  TMenuCommands& c = host.Commands();
  // Handlers capture the host through this pointer, so the host must outlive the registered
  // commands.
  TCommandHost* f = &host;
  c.RegisterHandler("Dateineu1", [f] { NewConfiguration(*f); });
  c.RegisterHandler("Dateiffnen1", [f] { Dateiffnen1Click(*f); });
  c.RegisterHandler("Dateispeichern1", [f] { Dateispeichern1Click(*f); });
  c.RegisterHandler("Dateispeichernunter1", [f] { SaveConfigurationAs(*f); });
  c.RegisterHandler("DatumausKonfiguration2", [f] { DatumausKonfiguration2Click(*f); });

  c.RegisterHandler("Optionen2", [f] { Optionen2Click(*f); });
  c.RegisterHandler("Optionen1", [f] { Optionen1Click(*f); });
  c.RegisterHandler("Datenformate1", [f] { Datenformate1Click(*f); });
  c.RegisterHandler("Standardverzeichnisfestlegen1", [f] { Standardverzeichnisfestlegen1Click(*f); });

  auto* hints = new THintFilter(host);
  // Installed on the application so tool tips of every widget pass through it.
  qApp->installEventFilter(hints);
  c.RegisterHandler("Schnellhilfeanzeigen1", [f] {
    bool& on = f->StoredSettings().Window.Hints;
    on = !on;
    f->Commands().SetChecked("Schnellhilfeanzeigen1", on);
  });
  c.RegisterHandler("BreakToolbar1", [f] { f->Sheets().FormResize(); });
  c.RegisterHandler("ausblenden2", [f] {
    f->Commands().SetChecked("s1", false);
    f->Sheets().FormResize();
  });
  c.RegisterHandler("Tabellenkalkulation1", [f] { Tabellenkalkulation1Click(*f); });

  auto* clocks = new TClockBar(host);
  // The host's clock timer refreshes the bar through this hook.
  host.ClockTimerHook = [clocks] { clocks->Tick(); };
  c.RegisterHandler("Weltzeituhr1", [f] { f->ShowClockBar(f->Commands().IsChecked("Weltzeituhr1")); });
  c.RegisterHandler("Uhrenleistekonfigurieren1", [f, clocks] { Uhrenleistekonfigurieren1Click(*f, *clocks); });

  auto* idle = new TIdleWork(host);
  // The Moon cache follows the period start after every completed period
  // and every table.
  std::function<void()> refresh = host.RefreshMenusHook;
  host.RefreshMenusHook = [refresh, idle] {
    if (refresh) refresh();
    // After every menu refresh the Moon cache keeper is armed.
    idle->ArmMoonCacheKeeper();
  };
  // The dispatcher's hook is replaced in place; the init-capture copies the old function before
  // the assignment overwrites it.
  std::function<void()>& tableRefresh = host.Tables().Dispatcher().Hooks().RefreshMenus;
  tableRefresh = [previous = tableRefresh, idle] {
    if (previous) previous();
    idle->ArmMoonCacheKeeper();
  };

  RegisterMovableFeasts(host);
  InstallDatabaseCommands(host);
  c.RegisterHandler("Handbuch1", [f] { Handbuch1Click(*f); });
  c.RegisterHandler("ExternesProgrammfestlegen1", [f] { ExternesProgrammfestlegen1Click(*f); });
  c.RegisterHandler("ExternesProgramm1", [f] { StartProgram(ExternalProgram(*f), {}); });
  c.RegisterHandler("ExternesProgrammstarten1_", [f] { ExternesProgrammstarten1Click(*f); });
  host.UpdateExternalProgramMenu = [f] { UpdateExternalProgramMenu(*f); };
  // Sets the external program items once for the program already stored.
  UpdateExternalProgramMenu(host);
  c.RegisterHandler("WeltweiteDatenbank1", [f] { WeltweiteDatenbank1Click(*f); });
  c.RegisterHandler("OrdnermitWeltdatenbank1", [f] { OrdnermitWeltdatenbank1Click(*f); });
}

}  // namespace kvx
