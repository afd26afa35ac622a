/*
 * Checks the status-line texts and the small rules around them: the date and place panels built
 * from one observer record under the desktop's separators and date order, the theory panels and
 * the missing-theory message, the clamping setters, the occultation catalogue's level and setting,
 * and where the data folder lies and which shipped files are copied there. The fixture pins the
 * global IntlSeparators before each test and writes them back afterwards, because the panels read
 * them rather than taking them as arguments.
 */
#include "app/status_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "app/data_folder.h"
#include "app/main_form_state.h"
#include "core/name_tables.h"
#include "platform/globals.h"
#include "support/scoped_environment.h"
#include "support/temp_folder.h"

namespace kvx {
namespace {

// One observer at 21:30 local on 15 March 2024, zone 1, and the separators this test expects; each
// test starts from these values.
class StatusLine : public ::testing::Test {
 protected:
  void SetUp() override {
    InitAstroNameTables();
    // Taken before any separator changes, so that TearDown restores the desktop's own settings for
    // later tests.
    saved_ = IntlSeparators;
    // The expected texts are day first: a month-first or year-first desktop
    // (en_US, ja_JP) would start from its own order.
    IntlSeparators.Decimal = '.';
    IntlSeparators.Date = '.';
    IntlSeparators.DateOrder = TShortDateOrder::DayMonthYear;
    r_.Day = 15;
    r_.Month = 3;
    r_.Year = 2024;
    r_.Weekday = 5;
    r_.LocalHours = 21.5;
    // 60384 + 20.5/24 days, so 20:30 UT; adding 2400000.5 gives the panel's JD 2460385.35417.
    r_.Mjd = 60384.854166666667;  // 2024-03-15 20:30 UT
    // Left behind by an earlier instant: the panel reads the MJD.
    r_.UTHours = 13.0;
    r_.SiderealHours = 9.25;
    r_.Zone = 1;
    r_.Latitude = 51.191;
    // 0.301° is 18' 3.6'' and 0.191° is 11' 27.6''; the panels show 03'' and 27'', whole seconds
    // cut off, not rounded.
    r_.Longitude = -9.301;
    r_.DeltaTSeconds = 61;
    r_.PlaceName = "Haus";
  }
  void TearDown() override { IntlSeparators = saved_; }
  TIntlSeparators saved_;
  TObserverRecord r_;
};

// The sidereal times: GMST by the IAU 1982 expression (Astronomical Almanac)
// for 2024-03-15 20:30 UT plus 9.301 degrees east gives LMST 08:42:56.0;
// the equation of the equinoxes moves the apparent time by about a second.
TEST_F(StatusLine, DateAndPlacePanelsWithBothDecimalSeparators) {
  // 21:30 local less zone 1 gives 20:30 UT; zone 1 is named MEZ.
  EXPECT_EQ(DatePanelText(r_, 0), " 15.03.2024  21:30:00  MEZ  WZ 20:30:00 UT  JD: 2460385.35417   LMST: 08:42:56");
  // Zone minutes appear after the zone name, as "MEZ+30min".
  r_.ZoneMinutes = 30;
  r_.DaylightHours = 1;
  const std::string apparent = DatePanelText(r_, 1);
  // The last two digits are checked apart, within 2 seconds, since the apparent time differs from
  // the mean by about a second.
  EXPECT_EQ(apparent.substr(0, apparent.size() - 3),
            " 15.03.2024  21:30:00  MEZ+30min    SZ 20:30:00 UT  JD: 2460385.35417   LAST: 08:42");
  EXPECT_NEAR(std::stoi(apparent.substr(apparent.size() - 2)), 56, 2) << apparent;
  // false gives the German labels GB and GL, true the English Lat and Lon; the place text is the
  // same.
  EXPECT_EQ(PlacePanelText(r_, false), " GB: 51°11'27''  GL: -9°18'03''   Haus   ET-UT: 61.0 sec");
  EXPECT_EQ(PlacePanelText(r_, true), " Lat: 51°11'27''  Lon: -9°18'03''   Haus   ET-UT: 61.0 sec");
  // A comma as decimal separator changes the JD and ET-UT numbers but not the degree, minute and
  // second texts.
  IntlSeparators.Decimal = ',';
  EXPECT_NE(DatePanelText(r_, 0).find("JD: 2460385,35417"), std::string::npos) << DatePanelText(r_, 0);
  EXPECT_EQ(PlacePanelText(r_, true), " Lat: 51°11'27''  Lon: -9°18'03''   Haus   ET-UT: 61,0 sec");
}

// The date panel shows the start date as the desktop's short date (its
// order and separator); a date before the Gregorian reform, which that form
// cannot show, padded in the same order after its weekday.
TEST_F(StatusLine, TheDatePanelFollowsTheDesktopsDateOrder) {
  // Each date order with its own separator; 4 October 1582, a Thursday, is written after the
  // German weekday name in that same order.
  for (const auto& [order, separator, modern, reform] :
       {std::tuple{TShortDateOrder::DayMonthYear, '.', " 15.03.2024  ", " Donnerstag, 04.10.1582  "},
        std::tuple{TShortDateOrder::MonthDayYear, '/', " 03/15/2024  ", " Donnerstag, 10/04/1582  "},
        std::tuple{TShortDateOrder::YearMonthDay, '-', " 2024-03-15  ", " Donnerstag, 1582-10-04  "}}) {
    IntlSeparators.DateOrder = order;
    IntlSeparators.Date = separator;
    TObserverRecord r = r_;
    // Only the leading part up to the panel's two spaces is compared.
    EXPECT_EQ(DatePanelText(r, 0).substr(0, std::string(modern).size()), modern);
    r.Day = 4;
    r.Month = 10;
    r.Year = 1582;
    r.Weekday = 4;
    EXPECT_EQ(DatePanelText(r, 0).substr(0, std::string(reform).size()), reform);
  }
}

TEST_F(StatusLine, TheoryPanelsAndTheSettersClamps) {
  TMainFormState s;
  s.Period.Start = r_;
  s.Computing.Accuracy.VsopLevelA = 4;
  s.Computing.Accuracy.VsopLevelB = 8;
  // bytes[0] picks the planetary theory and bytes[1] the lunar one: 0 gives Brown, 1 gives
  // ELP-2000/82.
  s.Period.Selection.bytes[0] = kPlanetTheoryInternal;
  s.Period.Selection.bytes[1] = 0;
  TStatusTexts t = BuildStatusTexts(s, true);
  EXPECT_EQ(t.Vsop, "Newcomb");
  EXPECT_EQ(t.Moon, "Brown");
  EXPECT_EQ(t.Integration, "Slow integr.");
  s.Period.Selection.bytes[0] = kPlanetTheoryVsop87C;
  s.Period.Selection.bytes[1] = 1;
  s.Computing.IntegrationDatabase = 1;
  t = BuildStatusTexts(s, false);
  EXPECT_EQ(t.Vsop, "VSOP87 C High/Low");
  EXPECT_EQ(t.Moon, "ELP-2000/82");
  EXPECT_EQ(t.Integration, "Integr. schnell");
  s.Period.Selection.bytes[0] = kPlanetTheoryPositionFiles;
  EXPECT_EQ(BuildStatusTexts(s, false).Vsop, "Positionen aus Datei");
  // A configuration whose theories are missing: each named as asked for and
  // as used, by the status line's names; nothing while all are in use.
  TTheorySelection asked, used;
  asked.bytes[0] = kPlanetTheoryVsop87C;
  asked.bytes[1] = 1;
  used.bytes[0] = kPlanetTheoryInternal;
  used.bytes[1] = 0;
  // Both theories differ, so two sentences joined by a newline, in German when the last argument
  // is false.
  EXPECT_EQ(TheoryFallbackText(asked, used, false),
            "Die Konfiguration verlangt die Planetentheorie \"VSOP87 C\", die nicht vorhanden ist; gerechnet wird "
            "mit \"Newcomb\".\nDie Konfiguration verlangt die Mondtheorie \"ELP-2000/82\", die nicht vorhanden "
            "ist; gerechnet wird mit \"Brown\".");
  // With the Moon theory now as asked, only the planetary sentence remains.
  used.bytes[1] = 1;
  EXPECT_EQ(TheoryFallbackText(asked, used, true),
            "The configuration asks for the planetary theory \"VSOP87 C\", which is not present; \"Newcomb\" is "
            "used instead.");
  EXPECT_EQ(TheoryFallbackText(asked, asked, true), "");

  // 0 gives 12, and values are kept within 2 to 20: 1 becomes 2, 25 becomes 20.
  SetMoonCacheSpan(s.Computing, 0);
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheSpan, 12);
  SetMoonCacheSpan(s.Computing, 1);
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheSpan, 2);
  SetMoonCacheSpan(s.Computing, 25);
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheSpan, 20);
  // 0 gives 13, and values are kept within 6 to 13: 3 becomes 6, 14 becomes 13.
  SetMoonCacheOrder(s.Computing, 0);
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheOrder, 13);
  SetMoonCacheOrder(s.Computing, 3);
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheOrder, 6);
  SetMoonCacheOrder(s.Computing, 14);
  EXPECT_EQ(s.Computing.NumericOptions.MoonCacheOrder, 13);
  // The equinox shown is 2000 + 100 T: T = -0.5 gives 1950, and T = 0 gives 2000.
  SetTableEquinox(s.Computing, -0.5);
  EXPECT_EQ(TableRequestOf(s.Period, s.Table, s.Computing, 0).Output.SecondEquinoxText, " 1950");
  EXPECT_EQ(TableRequestOf(s.Period, s.Table, s.Computing, 0).SecondEquinoxT, -0.5);
  SetTableEquinox(s.Computing, 0.0);
  EXPECT_EQ(TableRequestOf(s.Period, s.Table, s.Computing, 0).Output.SecondEquinoxText, " 2000");
  EXPECT_EQ(TableRequestOf(s.Period, s.Table, s.Computing, 0).Output.AzimuthOrigin, 0.0);
  // A nonzero AzimuthFromNorth moves the azimuth origin from 0 to 180 degrees.
  s.Computing.NumericOptions.AzimuthFromNorth = 3;
  EXPECT_EQ(TableRequestOf(s.Period, s.Table, s.Computing, 0).Output.AzimuthOrigin, 180.0);
  // 1e-10 gives 10 digits; results are kept within 8 to 18, so 1e-3 gives 8 and 1e-30 gives 18.
  EXPECT_EQ(DigitsFromTolerance(1e-10L), 10);
  EXPECT_EQ(DigitsFromTolerance(1e-3L), 8);
  EXPECT_EQ(DigitsFromTolerance(1e-30L), 18);
}

// No file gives level 0; only the large file gives level 2; only the small file gives level 1.
// Lower- and upper-case names both count, and the setting is moved to fit the level.
TEST(CatalogueLevel, StartRulesAndAFailedLoad) {
  test::TempFolder folder;
  TMainFormState s;
  s.DataFolder = folder.Path().string();
  s.StarCatalogue.Setting = 1;
  CheckOccultationCatalogue(s.StarCatalogue, s.DataFolder);
  EXPECT_EQ(s.StarCatalogue.Level, 0);
  EXPECT_EQ(s.StarCatalogue.Setting, 0);

  folder.Write("occinp95.dat", "x");
  s.StarCatalogue.Setting = 1;
  CheckOccultationCatalogue(s.StarCatalogue, s.DataFolder);
  EXPECT_EQ(s.StarCatalogue.Level, 2);
  EXPECT_EQ(s.StarCatalogue.Setting, 2) << "only the large file: setting 1 becomes 2";

  std::filesystem::remove(folder.File("occinp95.dat"));
  folder.Write("OCCINP8.DAT", "x");
  s.StarCatalogue.Setting = 2;
  CheckOccultationCatalogue(s.StarCatalogue, s.DataFolder);
  EXPECT_EQ(s.StarCatalogue.Level, 1);
  EXPECT_EQ(s.StarCatalogue.Setting, 1);
  SetOccultationCatalogueSetting(s.StarCatalogue, 2);
  EXPECT_EQ(s.StarCatalogue.Setting, 1) << "never above the level";

  folder.Write("OCCINP95.DAT", "x");
  s.StarCatalogue.Level = 2;
  SetOccultationCatalogueSetting(s.StarCatalogue, 2);
  // A failed load at level 2 lowers both the level and the setting to 1.
  LowerCatalogueAfterFailedLoad(s.StarCatalogue, s.DataFolder, 2);
  EXPECT_EQ(s.StarCatalogue.Level, 1);
  EXPECT_EQ(s.StarCatalogue.Setting, 1);
}

// A relative XDG_DATA_HOME is ignored in favour of HOME/.local/share; a relative folder given by
// the user falls back to the default; a trailing slash is dropped.
TEST(DataFolder, NeverTheWorkingDirectoryAndShippedFilesNeverOverwrite) {
  test::TempFolder home;
  test::ScopedEnvironment environment;
  environment.Set("XDG_DATA_HOME", "relative/path");
  environment.Set("HOME", home.Path().string());
  EXPECT_EQ(DefaultDataFolder(), (home.Path() / ".local/share/kandrevoltinex").string());
  EXPECT_EQ(ResolveDataFolder(std::string("data")), DefaultDataFolder()) << "a relative folder is not taken";
  EXPECT_EQ(ResolveDataFolder(std::string("/srv/kvx/")), "/srv/kvx");
  EXPECT_EQ(ResolveDataFolder(std::nullopt), DefaultDataFolder());

  test::TempFolder shipped;
  // The list has a comment line, a CRLF line ending and a name with no file behind it.
  shipped.Write("shipped-files.txt", "# list\nOCCINP8.DAT\r\nOCCINP95.DAT\nmissing.dat\n");
  shipped.Write("OCCINP8.DAT", "small");
  shipped.Write("OCCINP95.DAT", "large");
  const std::string data = (home.Path() / "new" / "folder").string();
  std::filesystem::create_directories(data);
  // A lower-case copy of a listed name counts as present, so only OCCINP95.DAT is copied and the
  // user's file keeps its text.
  std::ofstream(data + "/occinp8.dat") << "user's own";
  TShippedCopyResult result = CopyMissingShippedFiles(shipped.Path().string(), data);
  EXPECT_EQ(result.Copied, (std::vector<std::string>{"OCCINP95.DAT"}));
  ASSERT_EQ(result.Failed.size(), 1u);
  EXPECT_EQ(result.Failed[0].Name, "missing.dat");
  // A source that cannot be read is a failure of its own kind, with no write failure recorded for
  // it.
  EXPECT_FALSE(result.Failed[0].SourceRead);
  EXPECT_EQ(result.WriteFailureOf("missing.dat"), nullptr);
  std::ifstream kept(data + "/occinp8.dat");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "user's own");
  EXPECT_EQ(std::filesystem::file_size(data + "/OCCINP95.DAT"), 5u);
  // A copy may not leave any file with kvxtmp in its name in the target folder.
  for (const auto& entry : std::filesystem::directory_iterator(data)) {
    EXPECT_EQ(entry.path().string().find("kvxtmp"), std::string::npos) << "no temporary file left";
  }
}

}  // namespace
}  // namespace kvx
