// The window-wide commands: movable feasts against Easter dates from
// python3-dateutil (tests/app/make_movable_feasts.py), the clock rows, the
// external program's command line and captions, the Settings menu states;
// then from the menu: configuration files, the period from the
// configuration, the view switch, the clock bar, the manual and the
// external program started on a saved workbook.
#include "app/ui/settings_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QStackedWidget>
#include <QThread>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/asteroid_list_check.h"
#include "app/config_file.h"
#include "app/ui/main_window.h"
#include "app/ui/menu_commands.h"
#include "app/window_commands.h"
#include "core/name_tables.h"
#include "engine/ui/mystringgrid_view.h"
#include "platform/desktop_opener.h"
#include "platform/file_dialog.h"
#include "platform/folder_chooser.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "support/fixed_clock.h"
#include "support/qt/main_form_test.h"
#include "support/qt/save_png.h"
#include "support/recording_desktop_opener.h"
#include "support/recording_file_dialog.h"
#include "support/recording_folder_chooser.h"
#include "support/recording_message_sink.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

namespace fs = std::filesystem;

// The fixture holds one tab-separated line per feast (year, name, date); grouping by year means
// each year's workbook is built and checked once, and a line whose first field is not a number
// makes std::stoi throw and fail the test.
TEST(WindowCommands, MovableFeastsFollowEasterOfEachYear) {
  // The locale separators are set first because WriteMovableFeasts writes its dates with them.
  InitCoreTablesAtStartup(IntlSeparators);
  std::ifstream in(KVX_FIXTURE_DIR "/movable_feasts.tsv");
  ASSERT_TRUE(in.good());
  std::map<int, std::map<std::string, std::string>> expected;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string year, name, date;
    std::getline(fields, year, '\t');
    std::getline(fields, name, '\t');
    std::getline(fields, date, '\t');
    expected[std::stoi(year)][name] = date;
  }
  // The fixture must hold three years, so a truncated file stops here instead of passing on fewer
  // checks.
  ASSERT_EQ(expected.size(), 3u);
  for (const auto& [year, feasts] : expected) {
    workbook::TWorkbook sheet;
    // The returned count is the last row written, so rows 1 and `rows` bound the table that is
    // scanned below.
    const int rows = WriteMovableFeasts(sheet, year);
    ASSERT_GT(rows, 15) << year;
    EXPECT_EQ(sheet.Text(1, 1), "Neujahr");
    EXPECT_EQ(sheet.Text(rows, 1), "Silvester") << "the table stops at the end of the year";
    std::map<std::string, std::string> found;
    for (int row = 1; row <= rows; ++row) {
      std::string date = sheet.Text(row, 2);  // in the locale's date separator
      // Every non-digit becomes a dot, so a date written as 09/04/2023 or 09-04-2023 compares
      // equal to the fixture's 09.04.2023 whatever separator the locale uses.
      for (char& ch : date) ch = std::isdigit(static_cast<unsigned char>(ch)) ? ch : '.';
      found[sheet.Text(row, 1)] = date;
    }
    // Only names listed in the fixture are checked; a feast the sheet lacks reads as an empty
    // string from `found` and fails.
    for (const auto& [name, date] : feasts) EXPECT_EQ(found[name], date) << name << " " << year;
    // Writing the table leaves the selection on the first cell.
    EXPECT_EQ(sheet.Selection(), "A1");
  }
}

TEST(WindowCommands, ClockRowsProgramLinesAndManual) {
  InitCoreTablesAtStartup(IntlSeparators);
  // 2023-02-25 06:00 UT: Delhi (+5:30) shows 11:30; Los Angeles in daylight
  // saving (-8 + 1) 23:00 of the day before.
  TObserverRecord delhi;
  delhi.PlaceName = "Delhi";
  delhi.Zone = 5;
  delhi.ZoneMinutes = 30;
  // Longitudes here count west as positive: Delhi, east of Greenwich, is negative and Los Angeles
  // positive.
  delhi.Longitude = -77.2;
  TObserverRecord la;
  la.PlaceName = "Los Angeles";
  la.Zone = -8;
  la.DaylightHours = 1;
  la.Longitude = 118.25;
  TClockList clocks{tdatumortobjekt(delhi), tdatumortobjekt(la)};
  tmystringgrid grid;
  FillClockGrid(grid, clocks, 60000.25);
  // Three rows: the header plus one per clock.
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Cells(1, 1), "Delhi");
  EXPECT_EQ(grid.Cells(2, 1).substr(0, 5), "11:30");
  // Column 3 shows the UT instant itself, MJD 60000.25 being 06:00 of that day.
  EXPECT_EQ(grid.Cells(3, 1).substr(0, 5), "06:00");
  EXPECT_EQ(grid.Cells(2, 2).substr(0, 5), "23:00");
  // ClockAt gives the clock's own calendar date: 06:00 UT less 7 hours is 23:00 on the 24th.
  EXPECT_EQ(ClockAt(la, 60000.25).Day, 24);
  EXPECT_EQ(clocks[1].Record.Day, la.Day) << "the clock's own record stays";
  for (int row = 1; row <= 2; ++row) {
    // Column 4 starts with two hour digits, and every clock's sidereal time must fall in 0 to 23.
    const int hours = std::stoi(grid.Cells(4, row).substr(0, 2));
    EXPECT_GE(hours, 0);
    EXPECT_LT(hours, 24) << "sidereal time reduced to a day";
  }
  // The Julian date is MJD plus 2400000.5, so 60000.25 gives 2460000.75, of which the first nine
  // characters are compared using the locale's decimal sign.
  EXPECT_EQ(grid.Cells(5, 1).substr(0, 9), "2460000" + std::string(1, IntlSeparators.Decimal) + "7");
  // An empty clock list leaves only the header row.
  FillClockGrid(grid, {}, 60000.25);
  EXPECT_EQ(grid.RowCount(), 1);

  // The document goes to the program as one argument whatever its blanks
  // and the case of its extension; orbit files start the program alone;
  // other files start nothing.
  const std::string book = "/tmp/two words/Book.XLS";
  // The result is optional: a list holding the path means start with the document, an empty list
  // means start the program alone, and no value means this file type is not handed over.
  EXPECT_EQ(ExternalProgramArguments(book), std::vector<std::string>{book});
  EXPECT_EQ(ExternalProgramArguments("a.Csv"), std::vector<std::string>{"a.Csv"});
  EXPECT_EQ(ExternalProgramArguments("orbit.ORB"), std::vector<std::string>{});
  EXPECT_EQ(ExternalProgramArguments(""), std::vector<std::string>{});
  EXPECT_FALSE(ExternalProgramArguments("notes.txt").has_value());
  // The caption uses the program's file name with its first letter upper-cased; the second
  // argument is false in the German caption and true in the English one.
  EXPECT_EQ(ExternalProgramStartCaption("/usr/bin/localc", false), "Starte Localc");
  EXPECT_EQ(ExternalProgramShowCaption("/usr/bin/localc", true), "Show file in Localc");

  // Database file names: cleaned, first dot gone, a second one numbered.
  std::vector<std::string> used;
  // The `used` list is shared across these calls, so their order matters: each name is recorded,
  // and a later one equal to it ignoring case gets " (2)".
  EXPECT_EQ(DatabaseFileName(" .Pallas ", used), "Pallas");
  // Slash and tab both become underscores.
  EXPECT_EQ(DatabaseFileName("A/B\t1", used), "A_B_1");
  EXPECT_EQ(DatabaseFileName("a/b\t1", used), "a_b_1 (2)");
  // A name left empty after cleaning, such as "..", falls back to "asteroid".
  EXPECT_EQ(DatabaseFileName("..", used), "asteroid");

  test::TempFolder folder;
  // An empty folder has no manual and yields the empty string.
  EXPECT_EQ(FindManual(folder.Path().string()), "");
  std::ofstream(folder.Path() / "varbo.pdf") << "%PDF";
  EXPECT_EQ(FindManual(folder.Path().string()), (folder.Path() / "varbo.pdf").string());
  fs::create_directories(folder.Path() / "Manual");
  // A copy in the Manual subfolder wins over one at the top of the folder.
  std::ofstream(folder.Path() / "Manual" / "varbo.pdf") << "%PDF";
  EXPECT_EQ(FindManual(folder.Path().string()), (folder.Path() / "Manual" / "varbo.pdf").string());
}

TEST(AsteroidListCheck, EveryEntryIsTestedAndMissingOnesDropped) {
  test::TempFolder folder;
  const std::string data = folder.Path().string();
  const std::string a = data + "/a.csv", b = data + "/b.eel";
  std::ofstream(a) << "x";
  std::ofstream(b) << "x";
  // Sources: present, missing, present last; CR LF and empty lines.
  std::ofstream(folder.Path() / kAsteroidSourceList) << a << "\r\n\r\n" << data << "/gone.csv\r\n" << b << "\r\n";
  std::ofstream(folder.Path() / kAsteroidDestinationList) << data << "/gone.eel";
  // FromFolder reads both list files and skips the blank line, but keeps the missing entry until
  // Step tests it, so three sources are loaded.
  TAsteroidListCheck check = TAsteroidListCheck::FromFolder(data);
  ASSERT_EQ(check.Sources().size(), 3u);
  int steps = 0;
  while (!check.Step()) ASSERT_LT(++steps, 10);
  EXPECT_EQ(check.Sources(), (std::vector<std::string>{a, b}));
  EXPECT_TRUE(check.Destinations().empty()) << "a lone missing entry is tested too";
  EXPECT_EQ(check.Percent(), 100);
  // Save writes the surviving sources back, and reading the list again yields just the two present
  // files.
  ASSERT_TRUE(check.Save(data));
  EXPECT_EQ(ReadAsteroidList(data + "/" + kAsteroidSourceList), (std::vector<std::string>{a, b}));

  TAsteroidListCheck empty;
  // A check with no entries is finished at once and reports 100 percent, not 0.
  EXPECT_TRUE(empty.Step());
  EXPECT_EQ(empty.Percent(), 100);
  TAsteroidListCheck one({data + "/gone.csv"}, {});
  // Before its single entry is tested the check stands at 0 percent; one Step tests it, drops it
  // and finishes.
  EXPECT_EQ(one.Percent(), 0);
  EXPECT_TRUE(one.Step());
  EXPECT_TRUE(one.Sources().empty());
}

// --- from the menu ------------------------------------------------------------------

void WaitFor(const std::function<bool()>& done) {
  // Polls for at most ten seconds, processing queued Qt events between checks so idle work and
  // started processes can progress; it returns on timeout without failing, so callers assert the
  // condition afterwards.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < end) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
}

class SettingsCommands : public test::MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // LanguageEnglish is cleared for every test, so captions and messages are expected in German
    // unless a test switches it.
    LanguageEnglish = 0;
  }
  // Answers queued on this recorder are handed to the file dialogs the commands open, and each
  // request is recorded for checking.
  test::RecordingFileDialog files_;
};

TEST_F(SettingsCommands, ConfigurationFilesAndThePeriodFromTheConfiguration) {
  ScopedSettingsStore settings(store_);
  // The first activation checks the asteroid-database lists in idle time.
  const fs::path data = home_.Path() / "data" / "kandrevoltinex";
  fs::create_directories(data);
  // The source list names a missing file and the existing data folder, so the check run on
  // activation should leave only the folder.
  std::ofstream(data / "astsrc.txt") << (data / "gone.csv").string() << "\n" << data.string() << "\n";
  TMainForm form;
  form.show();
  form.activateWindow();
  QApplication::processEvents();
  // The event loop runs until the rewritten list holds one entry.
  WaitFor([&] { return ReadAsteroidList((data / "astsrc.txt").string()).size() == 1; });
  EXPECT_EQ(ReadAsteroidList((data / "astsrc.txt").string()), std::vector<std::string>{data.string()});
  ScopedMessageSink sink(messages_);
  ScopedFileDialog dialogs(files_);
  TMenuCommands& c = form.Commands();
  TMainFormState& s = form.State();

  // Without a name, Save offers "Varbo4.ocf"; the next Save asks nothing.
  form.Configuration().SetName({});
  const fs::path saved = home_.Path() / "mine.ocf";
  files_.QueueAnswer(saved.string());
  // The start date is set before the first save, so the saved configuration carries 60123.375 for
  // the later commands to read back.
  s.Period.Start.Mjd = 60123.375;
  UTToLocalTime(s.Period.Start);
  c.Action("Dateispeichern1")->trigger();
  ASSERT_EQ(files_.requests.size(), 1u);
  EXPECT_TRUE(files_.requests[0].save);
  EXPECT_EQ(fs::path(files_.requests[0].request.start).filename(), "Varbo4.ocf");
  ASSERT_TRUE(fs::exists(saved));
  EXPECT_EQ(form.Configuration().FileName(), saved.string());
  // These changes come after the first save, so only the second save, which asks nothing, can have
  // stored them; the Open below shows they were written.
  s.Objects.CurrentAsteroid.Name = "Ceres";
  s.Computing.NumericOptions.ExactMoonParallax = 0;  // the Moon's centre at its own altitude
  s.Computing.NumericOptions.ExactSunMoon = 0;       // the low-precision Sun and Moon
  c.Action("Dateispeichern1")->trigger();
  EXPECT_EQ(files_.requests.size(), 1u) << "saved under its own name";

  // The period from the configuration, then New, then Open.
  s.Period.Start.Mjd = 55000.0;
  UTToLocalTime(s.Period.Start);
  // The command is enabled because the configuration now has a file name.
  ASSERT_TRUE(c.IsEnabled("DatumausKonfiguration2"));
  c.Action("DatumausKonfiguration2")->trigger();
  EXPECT_DOUBLE_EQ(s.Period.Start.Mjd, 60123.375);

  // AutoDeltaT is cleared so that New visibly sets it back to 1.
  s.Period.Start.AutoDeltaT = 0;
  c.Action("Dateineu1")->trigger();
  EXPECT_EQ(s.Objects.CurrentAsteroid.Name, "Kein Planetoid");
  EXPECT_EQ(s.Period.Start.AutoDeltaT, 1) << "a new configuration takes Delta T from the date";
  EXPECT_TRUE(form.Configuration().FileName().empty());
  // After New the rise/set switches are 1 again, although the two options were set to 0 before the
  // second save.
  EXPECT_EQ(RiseSetSettingsOf(s.Computing).MoonLimb, 1) << "a new configuration rises and sets exactly, as a fresh start";
  EXPECT_EQ(RiseSetSettingsOf(s.Computing).Precise, 1);
  EXPECT_EQ(s.Computing.NumericOptions.ExactMoonParallax, 1);
  EXPECT_NE(s.Period.Start.Mjd, 60123.375);
  c.Action("DatumausKonfiguration2")->trigger();
  EXPECT_NE(s.Period.Start.Mjd, 60123.375) << "no configuration named: nothing taken";

  // The same file is opened again; it holds the state of the second save.
  files_.QueueAnswer(saved.string());
  c.Action("Dateiffnen1")->trigger();
  EXPECT_EQ(s.Objects.CurrentAsteroid.Name, "Ceres");
  EXPECT_EQ(RiseSetSettingsOf(s.Computing).MoonLimb, 0) << "the rise/set switches as the configuration stored them";
  EXPECT_EQ(RiseSetSettingsOf(s.Computing).Precise, 0);
  EXPECT_DOUBLE_EQ(s.Period.Start.Mjd, 60123.375);
  // The whole sequence, the idle list check included, raised no message.
  EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(SettingsCommands, ViewSwitchClockBarManualAndExternalProgram) {
  ScopedSettingsStore settings(store_);
  TMainForm form;
  form.resize(1100, 700);
  form.show();
  QApplication::processEvents();
  ScopedMessageSink sink(messages_);
  ScopedFileDialog dialogs(files_);
  TMenuCommands& c = form.Commands();
  TMainFormState& s = form.State();
  // The form starts in the workbook view.
  ASSERT_NE(s.Document.WorkbookView, 0);

  // The switch asks first; Cancel keeps the view and the document.
  form.Workbook().SetNumber(1, 1, 42.0);
  s.Document.DocumentSaved = 0;
  messages_.QueueReply(MessageResult::Cancel);
  c.Action("Tabellenkalkulation1")->trigger();
  ASSERT_EQ(messages_.messages.size(), 1u);
  // After Cancel one question was asked, and the view, its menu check and the cell value are
  // unchanged.
  EXPECT_NE(s.Document.WorkbookView, 0);
  EXPECT_TRUE(c.IsChecked("Tabellenkalkulation1"));
  EXPECT_EQ(form.Workbook().Number(1, 1), 42.0);
  // No discards the change: the view switches to the grid and a new empty document replaces the
  // old one.
  messages_.QueueReply(MessageResult::No);
  c.Action("Tabellenkalkulation1")->trigger();
  EXPECT_EQ(s.Document.WorkbookView, 0);
  EXPECT_FALSE(c.IsChecked("Tabellenkalkulation1"));
  EXPECT_EQ(form.CentralStack()->currentWidget(), form.GridView());
  EXPECT_EQ(form.Workbook().Number(1, 1), 0.0) << "a new document";
  // A table in the grid, then Yes to the question: the table is saved as a
  // table file, not the workbook behind the grid.
  s.Table.PlaceConfirmed = 1;
  // Sonne1 computes a table into the grid, leaving the document unsaved so the next switch asks
  // again.
  c.Trigger("Sonne1");
  ASSERT_EQ(s.Document.DocumentSaved, 0);
  test::TempFolder out;
  const fs::path kept = out.Path() / "sun.kvx";
  messages_.QueueReply(MessageResult::Yes);
  files_.QueueAnswer(kept.string());
  // The number of dialog requests so far marks where this switch's save request will be.
  const std::size_t requested = files_.requests.size();
  c.Action("Tabellenkalkulation1")->trigger();
  ASSERT_EQ(files_.requests.size(), requested + 1);
  EXPECT_EQ(files_.requests[requested].request.defaultExtension, "kvx");
  EXPECT_TRUE(fs::exists(kept));
  // Only sun.kvx exists in the folder, so only the table file was written.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator()), 1) << "no workbook written";
  EXPECT_NE(s.Document.WorkbookView, 0);

  // The option dialogs open from their items; the options confirmed
  // unchanged keep the settings.
  const TNumericOptions options = s.Computing.NumericOptions;
  const std::uint8_t catalogue = s.StarCatalogue.Setting;
  for (const char* item : {"Optionen2", "Optionen1", "Datenformate1", "Uhrenleistekonfigurieren1"}) {
    QString title;
    // The handler is registered before each trigger: it records the title, proving a modal dialog
    // opened, then accepts only Optionen2 and rejects the others, so the options are confirmed
    // unchanged once and the rejected dialogs change nothing.
    test::WhenModalShown([&title, item](QDialog& dialog) {
      title = dialog.windowTitle();
      std::string(item) == "Optionen2" ? dialog.accept() : dialog.reject();
    });
    c.Action(item)->trigger();
    EXPECT_FALSE(title.isEmpty()) << item;
  }
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheSpan, options.MoonCacheSpan);
  EXPECT_EQ(s.StarCatalogue.Setting, catalogue);

  // The clock bar: one row per clock at the clock's time.
  TObserverRecord clock = s.Period.Start;
  clock.PlaceName = "Tokyo";
  clock.Zone = 9;
  clock.ZoneMinutes = 0;
  clock.DaylightHours = 0;
  form.Clocks().assign({tdatumortobjekt(clock)});
  // The fixed system clock counts seconds from MJD 40587: (60000.25 − 40587) × 86400 puts "now" at
  // 06:00 UT, so Tokyo shows 15:00.
  FixedClock fixed((60000.25 - 40587.0) * 86400.0);
  ScopedSystemClock now(fixed);
  c.Action("Weltzeituhr1")->trigger();
  QApplication::processEvents();
  // The clock bar is the grid named Stringgrid2; its model shows each clock in a row from row 0,
  // with the name in column 0 and the time in column 1.
  auto* clocks = form.findChild<TMyStringGridView*>("Stringgrid2");
  ASSERT_NE(clocks, nullptr);
  EXPECT_TRUE(clocks->isVisible());
  EXPECT_EQ(clocks->model()->index(0, 0).data().toString(), "Tokyo");
  EXPECT_EQ(clocks->model()->index(0, 1).data().toString().left(5), "15:00");
  test::SavePng(form, "main_window_with_clock_bar");
  // The same item toggles the bar off again.
  c.Action("Weltzeituhr1")->trigger();
  EXPECT_FALSE(clocks->isVisible());

  // The manual: the message in German also in English.
  LanguageEnglish = 1;
  // An empty shipped folder holds no manual.
  form.SetShippedFolder((home_.Path() / "empty").string());
  c.Action("Handbuch1")->trigger();
  ASSERT_FALSE(messages_.messages.empty());
  EXPECT_EQ(messages_.messages.back().text, "Handbuch nicht gefunden");
  LanguageEnglish = 0;

  // The external program gets the saved workbook as one argument.
  const fs::path script = home_.Path() / "program.sh";
  const fs::path record = home_.Path() / "arguments.txt";
  std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" << record.string() << ".part\"\nmv \""
                        << record.string() << ".part\" \"" << record.string() << "\"\n";
  // owner_all includes execute permission, so the script can be started.
  fs::permissions(script, fs::perms::owner_all);
  files_.QueueAnswer(script.string());
  // The file dialog's queued answer becomes the external application, which also makes the item
  // that starts it with a file visible.
  c.Action("ExternesProgrammfestlegen1")->trigger();
  EXPECT_EQ(form.StoredSettings().ExternalApplication, script.string());
  EXPECT_TRUE(c.Action("ExternesProgrammstarten1_")->isVisible());
  // The German caption carries the script's file name with its first letter upper-cased.
  EXPECT_EQ(c.Action("ExternesProgramm1")->text().toStdString(), "Starte Program.sh");

  // Both the folder and the file name contain blanks, to check that they reach the program as one
  // argument.
  fs::create_directories(home_.Path() / "two words");
  const fs::path book = home_.Path() / "two words" / "Book one.xlsx";
  form.Workbook().SetNumber(1, 1, 7.0);
  // The unsaved change forces a save dialog before the program can start.
  s.Document.DocumentSaved = 0;
  files_.QueueAnswer(std::nullopt);  // the save is cancelled: nothing starts
  c.Action("ExternesProgrammstarten1_")->trigger();
  EXPECT_EQ(form.Workbook().Number(1, 1), 7.0) << "the workbook is kept";
  files_.QueueAnswer(book.string());
  c.Action("ExternesProgrammstarten1_")->trigger();
  // The program runs apart from the test, so the record is awaited.
  WaitFor([&] { return fs::exists(record); });
  ASSERT_TRUE(fs::exists(record));
  std::ifstream arguments(record);
  std::string first, second;
  std::getline(arguments, first);
  EXPECT_EQ(first, book.string());
  EXPECT_FALSE(std::getline(arguments, second)) << "one argument";
  EXPECT_EQ(form.Workbook().Number(1, 1), 0.0) << "a new document replaces the saved one";

  // SetLanguage(1) relabels both items in English.
  form.SetLanguage(1);
  EXPECT_EQ(c.Action("ExternesProgramm1")->text().toStdString(), "Start Program.sh");
  EXPECT_EQ(c.Action("ExternesProgrammstarten1_")->text().toStdString(), "Show file in Program.sh");
  form.SetLanguage(0);

  // The first run looks for a spreadsheet program in PATH, once.
  {
    const fs::path bin = home_.Path() / "bin";
    fs::create_directories(bin);
    // The script copied as localc is the only program on the restricted PATH.
    fs::copy_file(script, bin / "localc");
    test::ScopedEnvironment path("PATH", bin.string());
    form.StoredSettings().ExternalApplication.clear();
    SearchForExternalProgram(form);
    EXPECT_EQ(form.StoredSettings().ExternalApplication, (bin / "localc").string());
    // The search marks in the store that it ran, by setting FindExcel to false.
    EXPECT_FALSE(store_.BoolOr("Settings", "FindExcel", true));
    // FindExcel is set back to true, so the next call skips the search only because a program is
    // already set.
    store_.WriteBool("Settings", "FindExcel", true);
    path.Set("PATH", (home_.Path() / "nothing").string());
    SearchForExternalProgram(form);  // a program is set: no search
    EXPECT_EQ(form.StoredSettings().ExternalApplication, (bin / "localc").string());
    form.StoredSettings().ExternalApplication.clear();
    std::size_t asked = messages_.messages.size();
    // The question is answered No, declining to choose a program.
    messages_.QueueReply(MessageResult::No);
    SearchForExternalProgram(form);
    ASSERT_EQ(messages_.messages.size(), asked + 1) << "nothing found: asked whether to choose one";
    EXPECT_NE(messages_.messages.back().text.find("Tabellenkalkulation"), std::string::npos);
    // A second call after the unsuccessful search asks nothing.
    SearchForExternalProgram(form);
    EXPECT_EQ(messages_.messages.size(), asked + 1) << "only once";
    // With no program set, the item is hidden.
    EXPECT_FALSE(c.Action("ExternesProgramm1")->isVisible());
  }

  // A program that cannot start says so.
  form.StoredSettings().ExternalApplication = (home_.Path() / "missing").string();
  const std::size_t before = messages_.messages.size();
  c.Action("ExternesProgramm1")->trigger();
  ASSERT_EQ(messages_.messages.size(), before + 1);
  // The message points to the menu item for setting the program, by its German menu path.
  EXPECT_NE(messages_.messages.back().text.find("Einstellungen|Externes Programm festlegen..."), std::string::npos)
      << messages_.messages.back().text;
}

TEST_F(SettingsCommands, AsteroidDatabaseFilesFromAnElementFileInTheGridView) {
  UseDefaultSeparators();
  ScopedSettingsStore settings(store_);
  TMainForm form;
  form.show();
  QApplication::processEvents();
  ScopedMessageSink sink(messages_);
  RecordingFolderChooser folders;
  // The recording chooser replaces the global folder chooser for this test, and the previous one
  // is put back at the end.
  FolderChooser* previousChooser = SetFolderChooser(&folders);
  TMainFormState& s = form.State();

  const fs::path elements = home_.Path() / "two.csv";
  // Two asteroids, semicolon-separated with decimal commas; their names hold a slash, a blank and
  // a leading dot to exercise the file naming.
  std::ofstream(elements) << ":a;e;i;node;per;m;n;equinox;epoch;h;g\n"
                          << "A/B 2022;2,76661904;0,07863576;10,586795;80,266436;73,531625;334,327170;0,214181;2000,00;"
                             "2459800,50000;3,33;0,12\n"
                          << ".Pallas;2,76946334;0,22998645;34,927141;172,917905;310,842624;315,091112;0,213851;2000,00;"
                             "2459800,50000;4,12;0,11\n";
  TConfigSettings config = form.GatherConfiguration();
  config.Paths[kPathAsteroidElements] = elements.string();
  // Applying the changed configuration makes the form use this element file.
  form.ApplyConfiguration(config);
  s.Period.Start.Mjd = 59810.0;
  s.Period.End.Mjd = 59812.0;
  UTToLocalTime(s.Period.Start);
  UTToLocalTime(s.Period.End);
  // AutoEnd is cleared so the end date 59812 holds and the period spans two days.
  s.Period.AutoEnd = 0;
  s.Document.WorkbookView = 0;
  s.Document.CsvSeparatorIndex = 3;  // the cells of the files joined by tabs

  const std::string ownAsteroid = s.Objects.CurrentAsteroid.Name;
  const QString title = form.windowTitle();
  const fs::path target = home_.Path() / "db" / "new";
  folders.QueueAnswer(target.string());
  // The command creates the target folder db/new from the queued answer, as it does not exist yet.
  form.Commands().Trigger("Planetoidendatenbankerstellen1");
  EXPECT_EQ(s.Document.WorkbookView, 0) << "the view stays";
  EXPECT_EQ(s.Objects.CurrentAsteroid.Name, ownAsteroid) << "the user's asteroid stays the current one";
  EXPECT_EQ(form.windowTitle(), title);
  // The slash becomes an underscore while the blank stays.
  ASSERT_TRUE(fs::exists(target / "A_B 2022.csv"));
  ASSERT_TRUE(fs::exists(target / "Pallas.csv")) << "the first dot goes";
  std::ifstream first(target / "A_B 2022.csv");
  std::string line, last;
  int lines = 0;
  for (; std::getline(first, line); ++lines) last = line;
  EXPECT_GE(lines, 3) << "the element rows of the period";
  EXPECT_NE(last.find('\t'), std::string::npos) << last;
  EXPECT_EQ(last.find(';'), std::string::npos) << last;
  EXPECT_TRUE(last.ends_with("\t3.33\t0.12")) << "H and G keep the element file's two decimals: " << last;
  // The workbook receives a summary: row 1 names the target folder, and cell (6, 2) holds the
  // number of files written, 2 here.
  EXPECT_EQ(form.Workbook().Text(1, 1),
            (LanguageEnglish != 0 ? "Created Files in " : "Erzeugte Daten in ") + target.string());
  EXPECT_EQ(form.Workbook().Number(6, 2), 2.0);

  // A file that cannot be written ends the run with a message naming it
  // (here a folder stands in its place).
  const fs::path blocked = home_.Path() / "blocked";
  // A folder bearing the first file's name makes writing that file fail.
  fs::create_directories(blocked / "A_B 2022.csv");
  folders.QueueAnswer(blocked.string());
  const std::size_t before = messages_.messages.size();
  form.Commands().Trigger("Planetoidendatenbankerstellen1");
  ASSERT_GT(messages_.messages.size(), before);
  EXPECT_NE(messages_.messages[before].text.find("A_B 2022.csv"), std::string::npos);
  EXPECT_TRUE(fs::exists(blocked / "Pallas.csv")) << "the files written before stay";
  // The summary counts the one file that was written.
  EXPECT_EQ(form.Workbook().Number(6, 2), 1.0);
  // The previous folder chooser is restored.
  SetFolderChooser(previousChooser);
}

}  // namespace
}  // namespace kvx
