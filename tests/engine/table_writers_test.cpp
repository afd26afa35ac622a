// The table writers on synthetic row stores: column layout by body and
// flags, the value rules, sheet and grid agreeing cell by cell, the row
// export, the Moon's extra block, the osculating-element columns and the
// element tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/column_flags.h"
#include "core/frames.h"
#include "core/name_tables.h"
#include "core/quantity_headings.h"
#include "core/time_scales.h"
#include "core/two_body.h"
#include "engine/ephemeris_table.h"
#include "engine/planet_elements.h"
#include "engine/table_globals.h"
#include "platform/globals.h"
#include "platform/progress.h"
#include "workbook/workbook_files.h"
#include "support/fixtures.h"
#include "support/office_command.h"
#include "support/recording_progress.h"
#include "support/table_request.h"
#include "support/temp_folder.h"
#include "support/shell_word.h"
#include "theories/theory_library_test_support.h"

namespace kvx {
namespace {

namespace cf = column_flag;

// A row with every field set to something recognisable; `day` 1..28.
TEphemerisResultRecord SyntheticRow(int day) {
  TEphemerisResultRecord r;
  r.Year = 2024;
  r.Month = 3;
  r.Day = day;
  r.LocalHours = 21.5;
  r.JD = 2460370.5 + day;
  r.LocalSiderealHours = 7.25;
  r.GreenwichSiderealHours = 7.0;
  r.GreenwichSiderealDegrees = 105.0;
  r.MeanAnomaly = 10.0 * day;
  r.Position.HelioDistance = 2.5;
  r.Position.HelioLatitude = 1.5;
  r.Position.HelioLongitude = 120.0 + day;
  r.Position.HelioX = -1.2;
  r.Position.HelioY = 2.1;
  r.Position.HelioZ = 0.06;
  r.HelioVX = -0.009;
  r.HelioVY = -0.005;
  r.HelioVZ = 0.0003;
  r.Position.GeoLongitude = 130.0;
  r.Position.GeoLatitude = -2.0;
  r.Position.GeoDistance = 1.6;
  r.Position.RightAscension = 133.25 + day;
  r.Position.Declination = 17.5;
  r.SecondRightAscension = 132.5;
  r.SecondDeclination = 17.6;
  r.LightTime = 0.009;
  r.HourlyRightAscension = 12.5;
  r.HourlyDeclination = -3.25;
  r.HourlyTotal = 13.0;
  r.HourlyDirection = 290.0;
  r.TopoRightAscension = 133.3;
  r.TopoDeclination = 17.4;
  r.TopoDistance = 1.6;
  r.Azimuth = 200.0;
  r.Altitude = 35.0;
  r.HourAngle = 2.0;
  auto& level = r.RiseSet.Levels[TRiseSetBlock::kBodyLevel];
  level.Rise = 10.25;
  level.Set = 3.5;
  level.Duration = 17.25;
  r.RiseSet.TransitTime = 18.75;
  r.RiseSet.TransitAltitude = 56.0;
  r.RiseSet.RiseAzimuth = 120.0;
  r.RiseSet.SetAzimuth = 240.0;
  for (int l = 3; l <= 5; ++l) {
    r.RiseSet.Levels[static_cast<std::size_t>(l)].Rise = 5.0 - 0.5 * l;
    r.RiseSet.Levels[static_cast<std::size_t>(l)].Set = 18.0 + 0.5 * l;
  }
  r.Darkness = {20.5, 23.75, 1.0, 4.25, 6.5};
  r.Physical.elongation = 140.0;
  r.Physical.sideText = "Ost";
  r.Physical.magnitude = 7.3;
  r.Physical.diameter = 0.27;
  return r;
}

// The table of one body with the German default headings and every flag
// on, over `rows` synthetic rows.
class TableWriters : public ::testing::Test {
 protected:
  void SetUp() override {
    previousProgress_ = SetProgressReporter(&progress);
    AbortRequested = 0;
    savedSeparators_ = IntlSeparators;
    InitAstroNameTables();
    ApplyLocaleSeparators(TIntlSeparators{',', ';', '.', ':', '.'});
    SetQuantityHeadingLanguage(false);
    for (std::size_t s = 0; s < kColumnTitleCount; ++s) config.ColumnTitles[s] = QuantityHeadingTable[s];
    config.Flags.fill(1);
    for (std::size_t f = cf::kFirstReserved; f < kColumnFlagCount; ++f) config.Flags[f] = 0;
  }
  void TearDown() override {
    SetProgressReporter(previousProgress_);
    AbortRequested = 0;
    ApplyLocaleSeparators(savedSeparators_);
  }

  // A table object of body `body` over `rows` rows made by `make`.
  TKeplereph& Table(int body, int rows, const std::function<TEphemerisResultRecord(int)>& make = SyntheticRow) {
    TObserverRecord start;
    table_ = std::make_unique<TKeplereph>(
        test::TableRequest(0, TTheorySelection{}, config, start, start, TTableStep{1, 0, 1}), &sheet,
        TAsteroidElements{});
    table_->TableConfig = config;
    table_->BodyIndex = body;
    table_->Name = "Objekt";
    table_->OutputGrid = &grid;
    for (int k = 0; k < rows; ++k) RowStore.Store(k, make(k + 1));
    table_->Rows = rows;
    return *table_;
  }

  std::vector<std::string> SheetHeadings() const {
    std::vector<std::string> h;
    for (int c = 1; c <= sheet.LastCol(); ++c) h.push_back(sheet.Text(1, c));
    return h;
  }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  int SheetColumnOf(const std::string& heading) const {
    for (int c = 1; c <= sheet.LastCol(); ++c) {
      if (sheet.Text(1, c) == heading) return c;
    }
    return 0;
  }

  TTableConfigRecord config;
  workbook::TWorkbook sheet;
  tmystringgrid grid;
  RecordingProgress progress;

 private:
  std::unique_ptr<TKeplereph> table_;
  ProgressReporter* previousProgress_ = nullptr;
  TIntlSeparators savedSeparators_;
};

// Which columns each body gets with every flag on, and the group switches.
TEST_F(TableWriters, BodiesAndGroupsChooseTheColumns) {
  Table(0, 2).paintdms();  // the Sun
  auto sun = SheetHeadings();
  EXPECT_EQ(sun[0], "Objekt");
  EXPECT_EQ(sun[1], "JD");  // flag 4 set: the date alone, no time column
  EXPECT_TRUE(Has(sun, "x J2000") && Has(sun, "Bürg. Anf.") && Has(sun, "Zeitgl.") && Has(sun, "Rot.-Nr."));
  EXPECT_FALSE(Has(sun, "l") || Has(sun, "Elong.") || Has(sun, "k") || Has(sun, "M. An."));

  sheet.Reset(1);
  Table(kBodyIndexMoon, 2).paintdms();
  auto moon = SheetHeadings();
  EXPECT_TRUE(Has(moon, "Erdrad.") && Has(moon, "x geoz. (km)") && Has(moon, "RD (km)") && Has(moon, "Colong."));
  EXPECT_FALSE(Has(moon, "Rd (AE)") || Has(moon, "Rd Mio. km") || Has(moon, "Lichtz.") || Has(moon, "Dunkelheit"));
  // The Moon's extra block stands after the heliocentric second-equinox
  // columns and before the geocentric longitude.
  EXPECT_EQ(SheetColumnOf("x geoz. (km)") + 10, SheetColumnOf("Lg"));

  sheet.Reset(1);
  Table(6, 2).paintdms();  // Saturn
  auto saturn = SheetHeadings();
  EXPECT_TRUE(Has(saturn, "Ring Äqu.") && Has(saturn, "Sys. III") && !Has(saturn, "Sys. II"));
  EXPECT_FALSE(Has(saturn, "a"));  // no element block without the VSOP82 library

  // Group 1 and group 2 off: no topocentric, horizon, rise, twilight,
  // darkness or physical column of a comet.
  config.Flags[cf::kSummaryTopocentric] = 0;
  config.Flags[cf::kSummaryPhysical] = 0;
  sheet.Reset(1);
  Table(kBodyIndexComet, 2).paintdms();
  auto comet = SheetHeadings();
  EXPECT_TRUE(Has(comet, "M. An.") && Has(comet, "x (Elem.)") && Has(comet, "RA"));
  for (const char* gone : {"RA Topoz.", "Az", "Aufgang", "Dunkelheit", "Dunkel insgesamt", "Elong.", "mag"}) {
    EXPECT_FALSE(Has(comet, gone)) << gone;
  }
}

// Date-only tables, tables of many objects, and an empty row store.
TEST_F(TableWriters, DateOnlyManyObjectsAndEmpty) {
  config.Flags.fill(0);
  config.Flags[cf::kDateOnly] = 1;
  Table(kBodyIndexAsteroid, 3).paintdms();
  EXPECT_EQ(sheet.LastCol(), 1);
  EXPECT_EQ(sheet.LastRow(), 4);
  EXPECT_EQ(sheet.Text(1, 1), "Objekt");
  EXPECT_NE(sheet.Text(2, 1), "");
  // An hourly step keeps the time column: rows of one date differ there.
  sheet.Reset(1);
  auto& hourly = Table(kBodyIndexAsteroid, 3);
  hourly.Step = TTableStep{0, 1, 1.0 / 24};
  hourly.paintdms();
  EXPECT_EQ(sheet.LastCol(), 2);
  EXPECT_EQ(sheet.Text(1, 2), config.ColumnTitles[1]);

  sheet.Reset(1);
  config.Flags[cf::kRightAscension] = 1;
  auto named = [](int k) {
    TEphemerisResultRecord r = SyntheticRow(1);
    r.Name = "Asteroid " + std::to_string(k);
    return r;
  };
  auto& table = Table(kBodyIndexAsteroid, 2, named);
  table.paintdms();
  EXPECT_EQ(sheet.Text(1, 1).rfind("JD: 2460371", 0), 0u) << sheet.Text(1, 1);
  EXPECT_EQ(sheet.Text(1, 2), "");
  EXPECT_EQ(sheet.Text(3, 1), "Asteroid 2");
  table.paintdms_grid();
  EXPECT_EQ(grid.Cells(1, 1), "JD: 2460371,5000");
  EXPECT_EQ(grid.Cells(2, 1), "Datum");

  sheet.Reset(1);
  sheet.SetText(5, 5, "kept");
  table.Rows = 0;
  table.paintdms();
  EXPECT_EQ(sheet.LastRow(), 5);
  EXPECT_EQ(sheet.Text(1, 1), "");
}

// Missing events, Julian-day events, darkness, the second equinox, and rows
// without a mean anomaly keep every cell under its heading.
TEST_F(TableWriters, ValueRules) {
  auto rows = [](int k) {
    TEphemerisResultRecord r = SyntheticRow(k);
    if (k == 2) {
      r.RiseSet.Levels[TRiseSetBlock::kBodyLevel].Rise = 0;
      r.RiseSet.RiseAzimuth = -360;
      r.MeanAnomaly = -1000;
      r.Darkness = {-1, -1, 1.0, 4.25, -0.5};
      r.Position.Declination = std::numeric_limits<double>::quiet_NaN();
    }
    return r;
  };
  TTableOutputSettings settings;
  settings.SecondEquinoxText = " 1950";
  auto& table = Table(kBodyIndexAsteroid, 3, rows);
  table.OutputSettings = settings;
  table.paintdms();
  const int rise = SheetColumnOf("Aufgang");
  const int ma = SheetColumnOf("M. An.");
  ASSERT_GT(rise, 0);
  ASSERT_GT(ma, 0);
  EXPECT_EQ(sheet.Text(2, rise), "10:15");
  EXPECT_EQ(sheet.Text(3, rise), "");
  EXPECT_EQ(sheet.Text(3, SheetColumnOf("Az Aufg.")), "");
  EXPECT_EQ(sheet.Text(3, ma), "");
  EXPECT_NE(sheet.Text(4, ma), "");
  EXPECT_EQ(sheet.Text(3, SheetColumnOf("DK")), "");  // NaN: empty, not a number
  EXPECT_EQ(sheet.Text(3, SheetColumnOf("Unterg.")), "03:30");  // the rest of the row stands
  EXPECT_GT(SheetColumnOf("RA 1950"), 0);
  EXPECT_GT(SheetColumnOf("Lg 1950"), 0);
  const int dark = SheetColumnOf("Dunkelheit");
  EXPECT_EQ(sheet.Text(1, dark + 1), "bis");
  EXPECT_EQ(sheet.Text(1, dark + 2), "2. Dunkelheit");
  EXPECT_EQ(sheet.Text(3, dark), "----");
  EXPECT_EQ(sheet.Text(3, dark + 2), "01:00");
  EXPECT_EQ(sheet.Text(3, SheetColumnOf("Dunkel insgesamt")), "00:00");

  // Rise as a Julian day; a table whose first row has no mean anomaly (an
  // integrated one) has no such column.
  settings.RiseSetAsJulianDate = 1;
  sheet.Reset(1);
  auto& integrated = Table(kBodyIndexAsteroid, 2, [](int k) {
    TEphemerisResultRecord r = SyntheticRow(k);
    r.MeanAnomaly = -1000;
    r.Integrated = 1;
    return r;
  });
  integrated.OutputSettings = settings;
  integrated.paintdms();
  EXPECT_EQ(SheetColumnOf("M. An."), 0);
  EXPECT_NEAR(sheet.Number(2, SheetColumnOf("Aufgang")), 2460370.5 + 10.25 / 24, 1e-6);
}

// The grid shows the sheet's texts, sized to what was written, with the
// widths of ColumnWidthTable; cancelling keeps the rows written so far.
TEST_F(TableWriters, GridAgreesWithSheet) {
  TTableOutputSettings settings;
  for (int s = 0; s < kQuantityCount; ++s) settings.ColumnWidthTable[static_cast<std::size_t>(s)] = 40 + s;
  settings.FontScale = 1.5;
  auto& table = Table(4, 5);  // Mars
  table.OutputSettings = settings;
  table.paintdms();
  table.paintdms_grid();
  const int cols = sheet.LastCol();
  EXPECT_EQ(grid.RowCount(), 5 + 2);
  EXPECT_EQ(grid.ColCount(), cols + 1);
  int compared = 0;
  for (int r = 1; r <= 6; ++r) {
    for (int c = 2; c <= cols; ++c) {  // the date column is the locale's short date in both, compared below
      EXPECT_EQ(grid.Cells(c, r), sheet.Text(r, c)) << "row " << r << " col " << c << " " << sheet.Text(1, c);
      ++compared;
    }
  }
  EXPECT_GT(compared, 6 * 60);
  EXPECT_EQ(grid.Cells(1, 1), sheet.Text(1, 1));
  const int vx = SheetColumnOf("vx hel. ekl.");
  for (int j = 0; j < 3; ++j) EXPECT_EQ(grid.ColWidths(vx + j), static_cast<int>((160 + j) * 1.5)) << j;
  const int dark = SheetColumnOf("Dunkelheit");
  EXPECT_EQ(grid.ColWidths(dark + 1), tmystringgrid::kDefaultColWidth);  // no width of its own
  // Sheet finishing: row 1 centred, A1 selected.
  EXPECT_EQ(sheet.Selection(), "A1");
  sheet.SetSelection(1, 1, 1, 1);
  EXPECT_EQ(sheet.Alignment().Horizontal, 3);

  // Cancel on the second step of the bar: the rows so far stay, the table
  // counts as cancelled and the window is given back.
  sheet.Reset(1);
  progress.abort_at_step = 40;
  table.Rows = 5;
  table.paintdms();
  EXPECT_EQ(table.Rows, 1) << "the rows written: the heading and one row";
  EXPECT_EQ(table.Stopped, 1);
  EXPECT_EQ(sheet.LastRow(), 2);
  EXPECT_FALSE(progress.Visible());
  EXPECT_EQ(AbortRequested, 0);

  // An error inside the loop still hides the progress and finishes the
  // sheet before it reaches the caller.
  struct TThrowing : RecordingProgress {
    void ProcessEvents() override {
      if (++events_processed == 3) throw std::runtime_error("row");
    }
  } throwing;
  SetProgressReporter(&throwing);
  sheet.Reset(1);
  table.Rows = 5;
  EXPECT_THROW(table.paintdms(), std::runtime_error);
  EXPECT_FALSE(throwing.Visible());
  EXPECT_EQ(throwing.ends, 1);
  EXPECT_EQ(sheet.Selection(), "A1");
  EXPECT_EQ(sheet.LastRow(), 2);
  SetProgressReporter(&progress);
}

// RA;Dec;name;day;JD lines, one per row, with the locale's separator; the
// file is replaced only by a whole export.
TEST_F(TableWriters, ExportRows) {
  auto& table = Table(kBodyIndexAsteroid, 3);
  std::ostringstream comma;
  table.exportzeile(comma);
  IntlSeparators.Decimal = '.';
  std::ostringstream dot;
  table.exportzeile(dot);
  EXPECT_EQ(comma.str().substr(0, comma.str().find('\n')), " 134,25000;  17,50000;Objekt;    1;   2460371,50000");
  const std::string dotText = dot.str();
  EXPECT_EQ(std::count(dotText.begin(), dotText.end(), '\n'), 3);
  EXPECT_NE(dot.str().find(" 136.25000;  17.50000;Objekt;    3;   2460373.50000\n"), std::string::npos);

  test::TempFolder folder;
  const std::string path = (folder.Path() / "rows.txt").string();
  std::string error;
  ASSERT_TRUE(table.ExportRowsToFile(path, error)) << error;
  std::ifstream in(path);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), dot.str());
  EXPECT_FALSE(table.ExportRowsToFile((folder.Path() / "missing" / "rows.txt").string(), error));
}

// Ecliptic J2000 to the ecliptic of date along the equator (the frames the
// element writers pass through).
void EclipticJ2000ToDate(double& x, double& y, double& z, double jd) {
  const double T = JulianCenturiesJ2000(jd);
  EclipticToEquatorial(x, y, z, 0.0);
  TMatrix33 m;
  PrecessionMatrixEquatorial(m, 0.0, T);
  MatrixTimesVector(m, x, y, z);
  EquatorialToEcliptic(x, y, z, T);
}

// A state on a known ellipse (ecliptic of date at `jd`, from elements of
// the ecliptic and equinox of J2000), as an integrated row carries it.
TEphemerisResultRecord OrbitRow(double jd, const std::string& name) {
  TEphemerisResultRecord r = SyntheticRow(1);
  r.JD = jd;
  r.Name = name;
  r.Integrated = 1;
  r.MeanAnomaly = -1000;
  r.MagnitudeH = 7.5f;
  r.MagnitudeG = 0.25f;
  const double a = 2.4, e = 0.21, M = 35.0 + (jd - 2451545.0) * MeanDailyMotion(2.4);
  double x, y, vx, vy;
  EllipticOrbitPosition(x, y, vx, vy, M, a, e);
  TMatrix33 g;
  GaussVectors(g, 80.0, 11.0, 70.0);
  double s[6];
  for (int j = 0; j < 3; ++j) {
    s[j] = g.m[j][0] * x + g.m[j][1] * y;
    s[j + 3] = g.m[j][0] * vx + g.m[j][1] * vy;
  }
  EclipticJ2000ToDate(s[0], s[1], s[2], jd);
  EclipticJ2000ToDate(s[3], s[4], s[5], jd);
  r.Position.HelioX = s[0];
  r.Position.HelioY = s[1];
  r.Position.HelioZ = s[2];
  r.HelioVX = s[3];
  r.HelioVY = s[4];
  r.HelioVZ = s[5];
  return r;
}

// The Moon's flag-88 block in AU; the Gauss vectors alone; the perihelion
// time only for rows that carry a state.
TEST_F(TableWriters, MoonExtrasAndElementColumns) {
  config.Flags.fill(0);
  config.Flags[cf::kDateOnly] = 1;
  config.Flags[cf::kMoonHeliocentricPosition] = 1;
  Table(kBodyIndexMoon, 2).paintdms();
  ASSERT_EQ(sheet.LastCol(), 4);
  EXPECT_EQ(sheet.Text(1, 2), "x hel. ekl.");
  EXPECT_DOUBLE_EQ(sheet.Number(2, 2), -1.2 * 4.263523270752e-05);
  EXPECT_DOUBLE_EQ(sheet.Number(3, 4), 0.06 * 4.263523270752e-05);

  config.Flags[cf::kMoonHeliocentricPosition] = 0;
  config.Flags[cf::kSummaryElements] = 1;
  config.Flags[cf::kGaussVectors] = 1;
  sheet.Reset(1);
  Table(kBodyIndexAsteroid, 2, [](int k) { return OrbitRow(2451545.0 + 40 * k, ""); }).paintdms();
  ASSERT_EQ(sheet.LastCol(), 7);
  EXPECT_EQ(sheet.Text(1, 2), "Px");
  EXPECT_EQ(sheet.Text(1, 7), "Qz");
  double pp = 0, pq = 0;
  for (int j = 0; j < 3; ++j) {
    pp += sheet.Number(2, 2 + j) * sheet.Number(2, 2 + j);
    pq += sheet.Number(2, 2 + j) * sheet.Number(2, 5 + j);
  }
  EXPECT_NEAR(pp, 1.0, 1e-12);
  EXPECT_NEAR(pq, 0.0, 1e-12);

  // Planets: elements without a perihelion time (the library's set),
  // integrated asteroids with one.
  config.Flags[cf::kElementSemiMajorAxis] = 1;
  config.Flags[cf::kElementPerihelionTime] = 1;
  config.Flags[cf::kGaussVectors] = 0;
  const TLibraryAvailability libraries = test::OpenBuiltLibraries();
  ASSERT_EQ(libraries.Vsop82, 1);
  sheet.Reset(1);
  auto& mars = Table(4, 2);
  mars.OutputSettings.Vsop82Available = 1;
  mars.paintdms();
  EXPECT_EQ(SheetHeadings(), (std::vector<std::string>{"Objekt", "a"}));
  EXPECT_NEAR(sheet.Number(2, 2), 1.5237, 1e-3);
  sheet.Reset(1);
  mars.OutputSettings.Vsop82Available = 0;  // the library absent: no element block
  mars.paintdms();
  EXPECT_EQ(sheet.LastCol(), 1);
  CloseTheoryLibraries();
  sheet.Reset(1);
  Table(kBodyIndexAsteroid, 2, [](int k) { return OrbitRow(2451545.0 + 40 * k, ""); }).paintdms();
  EXPECT_EQ(SheetHeadings(), (std::vector<std::string>{"Objekt", "a", "JD Per."}));
  EXPECT_NEAR(sheet.Number(2, 2), 2.4, 1e-9);
}

// Element tables: the element-file layout, read back into the orbit they
// came from; comets end with the epoch; no name column without names.
TEST_F(TableWriters, ElementTables) {
  auto& table = Table(kBodyIndexAsteroid, 3,
                      [](int k) { return OrbitRow(2451545.0 + 1500.0 * (k - 1), "(" + std::to_string(k) + ")"); });
  table.Equinox = 2000;
  table.paintelemente();
  ASSERT_EQ(sheet.LastRow(), 4);
  ASSERT_EQ(sheet.LastCol(), 12);
  EXPECT_EQ(sheet.Text(1, 1), ":BAHNELEMENTE PLANETOIDEN VAMUR");
  EXPECT_EQ(sheet.Text(3, 1), "(2)");
  for (int r = 2; r <= 4; ++r) {
    const double a = sheet.Number(r, 2), e = sheet.Number(r, 3), i = sheet.Number(r, 4);
    const double node = sheet.Number(r, 5), peri = sheet.Number(r, 6), M = sheet.Number(r, 7);
    EXPECT_NEAR(sheet.Number(r, 9), 2000.0, 1e-9);
    const double epoch = sheet.Number(r, 10);
    EXPECT_FLOAT_EQ(sheet.Number(r, 11), 7.5);
    // Back to a position of the ecliptic of date: the row's own state.
    double x, y, vx, vy;
    EllipticOrbitPosition(x, y, vx, vy, M, a, e);
    TMatrix33 g;
    GaussVectors(g, node, i, peri);
    double p[3];
    for (int j = 0; j < 3; ++j) p[j] = g.m[j][0] * x + g.m[j][1] * y;
    EclipticJ2000ToDate(p[0], p[1], p[2], epoch);
    const TEphemerisResultRecord original = OrbitRow(epoch, "");
    EXPECT_NEAR(p[0], original.Position.HelioX, 1e-9) << r;
    EXPECT_NEAR(p[1], original.Position.HelioY, 1e-9) << r;
    EXPECT_NEAR(p[2], original.Position.HelioZ, 1e-9) << r;
  }
  table.paintelemente(1, 0);  // the grid: the same texts
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.ColCount(), 13);
  EXPECT_EQ(grid.Cells(2, 3), sheet.Text(3, 2));

  sheet.Reset(1);
  auto& comet = Table(kBodyIndexComet, 2, [](int k) { return OrbitRow(2451545.0 + k, ""); });
  comet.paintelemente();
  EXPECT_EQ(SheetHeadings(),
            (std::vector<std::string>{"q", "e", "i", "kn", "per", "Aequin.", "JD Per.", "H", "P", "Epoche"}));
  EXPECT_DOUBLE_EQ(sheet.Number(3, 10), 2451547.0);

  sheet.Reset(1);
  Table(0, 2, [](int k) { return OrbitRow(2451545.0 + k, "Sonne"); }).paintelemente();
  EXPECT_EQ(sheet.LastCol(), 1);
  EXPECT_EQ(sheet.Text(1, 1), ":BAHNELEMENTE KOMETEN VAMUR EXT");
}

// The VSOP82 routine's elements against the Swiss Ephemeris's osculating
// elements, 1900-2050. The library's series is a fit to an older numerical
// ephemeris (found: a 3e-7 AU for Mars, 8e-6 AU for Jupiter; e 8e-7; i
// 2e-5 and the node 2.4e-4 degrees); bounds: a 2e-6 AU (Mars) and 5e-5 AU
// (Jupiter), e 5e-6, i 1e-4 and the node 1e-3 degrees.
TEST(PlanetElements, Vsop82AgainstSwissEphemeris) {
  const TLibraryAvailability libraries = test::OpenBuiltLibraries();
  ASSERT_EQ(libraries.Vsop82, 1);
  const test::FixtureTable ref = test::ReadFixture(std::string(KVX_FIXTURE_DIR) + "/planet_elements_swe.tsv");
  ASSERT_GT(ref.Rows(), 0u);
  for (std::size_t row = 0; row < ref.Rows(); ++row) {
    const int planet = static_cast<int>(ref.Number(row, "planet"));
    TOsculatingElements el;
    ASSERT_TRUE(PlanetPositionsVsop82({}, TTheorySelection{}, 1, planet, ref.Number(row, "jd"),
                                      PlanetMassRatio(planet), el));
    const double aBound = planet == 4 ? 2e-6 : 5e-5;
    EXPECT_NEAR(static_cast<double>(el.a), ref.Number(row, "a"), aBound) << row;
    EXPECT_NEAR(static_cast<double>(el.e), ref.Number(row, "e"), 5e-6) << row;
    EXPECT_NEAR(static_cast<double>(el.i), ref.Number(row, "i"), 1e-4) << row;
    EXPECT_NEAR(static_cast<double>(el.node), ref.Number(row, "node"), 1e-3) << row;
  }
  TOsculatingElements el;
  EXPECT_FALSE(PlanetPositionsVsop82({}, TTheorySelection{}, 0, 4, 2451545.0, PlanetMassRatio(4), el));
  EXPECT_TRUE(std::isnan(static_cast<double>(el.a)));
  EXPECT_FALSE(PlanetPositionsVsop82({}, TTheorySelection{}, 1, 10, 2451545.0, 0, el));
  CloseTheoryLibraries();
}

// Output of a shell command and its exit status.
using test::RunCommand;

// A written table saved as .xlsx keeps its headings, numbers and texts for
// other readers (when python3-openpyxl and LibreOffice are installed).
TEST_F(TableWriters, XlsxKeepsTheTable) {
  int status = 0;
  RunCommand("/usr/bin/python3 -c 'import openpyxl' 2>&1", status);
  const bool openpyxl = status == 0;
  RunCommand("soffice --version 2>&1", status);
  const bool libreOffice = status == 0;
  if (!openpyxl && !libreOffice) GTEST_SKIP() << "neither python3-openpyxl nor LibreOffice is installed";
  Table(4, 3).paintdms();
  test::TempFolder folder;
  const std::string path = folder.File("mars.xlsx");
  std::string error;
  ASSERT_TRUE(workbook::WriteXlsx(sheet, path, error)) << error;
  const int rows = sheet.LastRow(), cols = sheet.LastCol();
  if (openpyxl) {
    std::ofstream(folder.File("read.py")) << "import datetime,openpyxl,sys\n"
                                             "sys.stdout.reconfigure(encoding='utf-8')\n"
                                             "ws=openpyxl.load_workbook(sys.argv[1]).active\n"
                                             "for r in range(1,ws.max_row+1):\n"
                                             "  for c in range(1,ws.max_column+1):\n"
                                             "    v=ws.cell(r,c).value\n"
                                             "    k='d' if isinstance(v,(datetime.datetime,datetime.time)) else "
                                             "('n' if isinstance(v,(int,float)) else ('e' if v is None else 't'))\n"
                                             "    print(r,c,k,repr(float(v)) if k=='n' else (v if k=='t' else ''),sep='|')\n";
    const std::string output = RunCommand("/usr/bin/python3 '" + folder.File("read.py") + "' '" + path + "' 2>&1", status);
    ASSERT_EQ(status, 0) << output;
    std::istringstream lines(output);
    std::string line;
    int numbers = 0, texts = 0;
    while (std::getline(lines, line)) {
      std::vector<std::string> f;
      std::stringstream fields(line);
      std::string part;
      while (std::getline(fields, part, '|')) f.push_back(part);
      if (f.size() == 3) f.emplace_back();
      ASSERT_EQ(f.size(), 4u) << line;
      const int r = std::stoi(f[0]), c = std::stoi(f[1]);
      const workbook::TCellKind kind = sheet.CellKind(r, c);
      if (f[2] == "n") {
        ASSERT_EQ(kind, workbook::TCellKind::Number) << line;
        EXPECT_NEAR(std::stod(f[3]), sheet.Number(r, c), 1e-14 * std::fabs(sheet.Number(r, c))) << line;  // 15 digits
        ++numbers;
      } else if (f[2] == "t") {
        EXPECT_EQ(f[3], sheet.Text(r, c)) << line;
        ++texts;
      } else if (f[2] == "e") {
        EXPECT_EQ(kind, workbook::TCellKind::Empty) << line;
      }
    }
    EXPECT_GE(texts, cols);  // at least the headings
    EXPECT_GT(numbers, 3 * 10);
  }
  if (libreOffice) {
    const std::string dir = folder.Path().string();
    const std::string output =
        RunCommand(test::OfficeCommand(dir) + "--convert-to csv:\"Text - txt - csv (StarCalc)\":124,34,76 --outdir '" +
                       dir + "' mars.xlsx 2>&1",
                   status);
    ASSERT_EQ(status, 0) << output;
    std::ifstream in(folder.File("mars.csv"), std::ios::binary);
    ASSERT_TRUE(in) << output;
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    std::vector<std::string> headings;
    std::stringstream fields(line);
    std::string part;
    while (std::getline(fields, part, '|')) {
      if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
        part = part.substr(1, part.size() - 2);
        for (std::size_t q = part.find("\"\""); q != std::string::npos; q = part.find("\"\"", q + 1)) part.erase(q, 1);
      }
      headings.push_back(part);
    }
    ASSERT_EQ(static_cast<int>(headings.size()), cols);
    for (int c = 1; c <= cols; ++c) EXPECT_EQ(headings[static_cast<std::size_t>(c - 1)], sheet.Text(1, c)) << c;
    int lines = 1;
    while (std::getline(in, line)) ++lines;
    EXPECT_EQ(lines, rows);
  }
}

}  // namespace
}  // namespace kvx
