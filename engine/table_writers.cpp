// The table writers of TKeplereph: the ephemeris table (sheet and grid from
// one loop over the column catalogue), the Moon's extra block, the
// osculating-element columns, the element tables and the row export.
#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "core/frames.h"
#include "core/observer_record.h"
#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "core/vector_math.h"
#include "engine/column_catalogue.h"
#include "engine/ephemeris_table.h"
#include "engine/table_globals.h"
#include "platform/globals.h"
#include "platform/progress.h"
#include "platform/safe_file_write.h"

namespace kvx {

namespace {

namespace cf = column_flag;

// Sentinel for a row without a mean anomaly. ChooseLayout drops the column when the first row
// carries it, and WriteCatalogueCell leaves the cell empty for any later row that carries it.
constexpr double kNoMeanAnomaly = -1000;
// Sentinel for a row without an azimuth. WriteCatalogueCell compares against it before the azimuth
// origin is added, so the test sees the raw value.
constexpr double kNoAzimuth = -360;
constexpr double kJ2000 = 2451545.0;
// Used to turn a day offset from J2000 into years, as in the equinox-year columns.
constexpr double kYearsPerDay = 0.0027378507871321;  // 1 / 365.25
// Factor applied to the Moon row's heliocentric coordinates in the Moon's extra block.
constexpr double kEarthRadiusAU = 4.263523270752e-05;
// Full scale of the progress bar; ProgressIncrement divides it among the rows.
constexpr int kProgressScale = 100;
// The sheet's default column width before the table is fitted: 800 in the
// 1/256-character units of the control the tables were first laid out in,
// that is 3.125 characters of the default font.
constexpr double kDefaultSheetColumnWidth = 800.0 / 256.0;

// A named empty string, so branches that write no text can pass a reference to the sink the same
// way as those that write a catalogue text.
const std::string kEmpty;

// Quiet NaN marks an unknown state component or element; ElementsOfState and the Gauss vector
// cells test for it with isfinite.
double Nan() { return std::numeric_limits<double>::quiet_NaN(); }

// The equinox JD of elements referred to the equinox of `year`.
double EquinoxJulianDay(double year) { return (year - 2000.0) * 0.01 * 36525.0 + kJ2000; }

// Elements of a heliocentric state; Unknown() when it gives no orbit (a
// value not finite, no angular momentum).
TOsculatingElements ElementsOfState(TStateVectorExt state, bool ecliptic, double jd, long double mass,
                                    double equinoxJd) {
  // Any NaN or infinite component, such as the NaN state of a row that was not integrated, gives
  // Unknown() before any rotation or cross product.
  for (long double v : state) {
    if (!std::isfinite(static_cast<double>(v))) return TOsculatingElements::Unknown();
  }
  // The state is a by-value copy, so this rotation to the ecliptic, using the centuries of the
  // elements' equinox, does not touch the caller's vector.
  if (!ecliptic) {
    const double T = JulianCenturiesJ2000(equinoxJd);
    EquatorialToEclipticExtended(state[0], state[1], state[2], T);
    EquatorialToEclipticExtended(state[3], state[4], state[5], T);
  }
  // h = r × v, the specific angular momentum; a zero vector means radial or zero motion, which has
  // no orbital plane.
  const long double hx = state[1] * state[5] - state[2] * state[4];
  const long double hy = state[2] * state[3] - state[0] * state[5];
  const long double hz = state[0] * state[4] - state[1] * state[3];
  // Written as !(… > 0) so that a NaN square sum also gives Unknown().
  if (!(hx * hx + hy * hy + hz * hz > 0) || !std::isfinite(jd)) return TOsculatingElements::Unknown();
  TOsculatingElements el;
  long double p = 0;
  std::uint8_t kind = 0;
  // The semi-latus rectum p and the orbit kind are filled but not used here.
  ElementsFromStateVector(state, el.a, el.q, jd, mass, el.e, el.i, el.node, el.argPerihelion, el.lonPerihelion, p, el.M,
                          el.n, el.perihelionTime, kind);
  return el;
}

// Narrows the long double element values to the double that the cells take.
double D(long double v) { return static_cast<double>(v); }

// The row's heliocentric vectors turned equatorial of the row's date and
// precessed to the equinox of the elements.
void EquatorialVectors(TRowValues& v, double equinoxYear, bool precess) {
  // The record's heliocentric vectors are ecliptic of date; they are first made equatorial with
  // the centuries of the row's own JD.
  const TEphemerisResultRecord& r = *v.R;
  const double T = JulianCenturiesJ2000(r.JD);
  v.EquatorialPosition = {r.Position.HelioX, r.Position.HelioY, r.Position.HelioZ};
  v.EquatorialVelocity = {r.HelioVX, r.HelioVY, r.HelioVZ};
  auto& p = v.EquatorialPosition;
  auto& w = v.EquatorialVelocity;
  EclipticToEquatorial(p[0], p[1], p[2], T);
  EclipticToEquatorial(w[0], w[1], w[2], T);
  // Without precession only EquatorialPosition/Velocity are set, and ElementsPosition/Velocity
  // keep whatever TRowValues gave them.
  if (!precess) return;
  TMatrix33 m;
  // The matrix carries equatorial vectors from the row's date to the elements' equinox, given in
  // centuries from 2000: year 2050 gives 0.5.
  PrecessionMatrixEquatorial(m, T, (equinoxYear - 2000.0) * 0.01);
  v.ElementsPosition = p;
  v.ElementsVelocity = w;
  MatrixTimesVector(m, v.ElementsPosition[0], v.ElementsPosition[1], v.ElementsPosition[2]);
  MatrixTimesVector(m, v.ElementsVelocity[0], v.ElementsVelocity[1], v.ElementsVelocity[2]);
}

// The numbers of the export: fixed, the locale's separator; empty when the
// value is not finite.
std::string ExportNumber(int intDigits, int decimals, double value) {
  // A non-finite value yields an empty field, so the export line keeps its separators with nothing
  // between them.
  if (!std::isfinite(value)) return {};
  std::string text;
  RealToStrFixed(intDigits, decimals, text, value);
  return FloatToTextSep(text);
}

// Progress increment per output row for `rows` rows.
double ProgressIncrement(double rows) {
  // Clamps the row estimate to 1…16383, NaN included, since !(NaN < 16383) holds. For example, 50
  // rows give 100 / 50 = 2 progress units per row, while 0 or a negative count gives 100.
  if (!(rows < 16383)) rows = 16383;
  if (rows < 1) rows = 1;
  return kProgressScale / std::floor(rows);
}

}  // namespace

// ------------------------------------------------------------------ frame

void TKeplereph::WriteTableFrame(TCellSink& sink, std::uint8_t rowCountFlag,
                                 const std::function<void(TCellSink&, int, bool)>& writeRow) {
  // Only rows that both Rows and the row store have are written.
  const int rows = std::min<int>(Rows, RowStore.Count());
  if (rows < 1) return;

  // With rowCountFlag 0 the estimate comes from the period and the step instead of Rows: 30 days
  // at a 1-day step gives 31. A non-positive step gives 1.
  double estimate = Rows;
  if (rowCountFlag == 0) {
    estimate = Step.StepDays > 0 ? (PeriodEnd.Mjd - PeriodStart.Mjd) / Step.StepDays + 1 : 1;
  }
  const double increment = ProgressIncrement(estimate);

  // The finishing runs on every way out of the loop, exceptions included
  // (after the progress panel is gone: the session is the inner scope).
  struct TFinisher {
    // Declared before the progress session's scope, so its destructor runs after the session's on
    // every exit, exceptions included, and trims the grid or fits the sheet.
    TKeplereph& self;
    TCellSink& sink;
    ~TFinisher() {
      if (sink.IsGrid()) {
        tmystringgrid& grid = static_cast<TGridSink&>(sink).Grid();
        // OutputColumn and OutputRow are one past the last cell written, which sets the final grid
        // size; 2 is the smallest size kept.
        grid.SetColCount(std::max(2, self.OutputColumn));
        grid.SetRowCount(std::max(2, self.OutputRow));
        return;
      }
      TSheet& sheet = static_cast<TSheetSink&>(sink).Sheet();
      CentreFirstRowAndFit(sheet);
    }
  };

  if (sink.IsGrid()) {
    tmystringgrid& grid = static_cast<TGridSink&>(sink).Grid();
    // One grid row per data row plus the heading row; the column count starts at 2 and is set in
    // the finisher.
    grid.SetRowCount(std::max(2, rows + 1));
    grid.SetColCount(2);  // grows with what is written
  } else {
    // Sets the default width for all columns before any cell is written; widths set by individual
    // headings come later.
    static_cast<TSheetSink&>(sink).Sheet().SetColWidth(-1, -1, kDefaultSheetColumnWidth, true);
  }

  OutputRow = 1;
  OutputColumn = 1;
  TFinisher finisher{*this, sink};
  // k indexes RowStore from 1. The heading pass reads row 1 without advancing k, so data rows
  // again start at k = 1.
  int k = 1;  // the next data row
  {
    ProgressSession session(CurrentProgress(), Language != 0 ? "Formatting table" : "Tabelle wird formatiert",
                            kProgressScale);
    ProgressReporter& progress = session.Reporter();
    ShowTableProgress(1, "");
    progress.Step(0);
    int last = 0;
    // rows + 1 passes: the first writes the heading, the rest write the data rows.
    for (int r = 1; r <= rows + 1; ++r) {
      // The bar moves only when the truncated position changes. With increment 2, r = 1, 2, 3 give
      // positions 2, 4, 6.
      const int position = static_cast<int>(std::trunc(r * increment));
      if (position != last) {
        last = position;
        progress.Step(position);
      }
      progress.ProcessEvents();
      // Each row restarts at column 1; the writers advance OutputColumn per cell.
      OutputColumn = 1;
      const bool heading = r == 1;
      writeRow(sink, k, heading);
      ++OutputRow;
      if (!heading) ++k;
      // Abort is checked after a row is complete, so no half-written row is left.
      if (AbortRequested != 0) break;
    }
  }
  if (AbortRequested != 0) {
    // The rows written stay in the sheet; Rows says how many they are.
    Rows = k - 1;
    Stopped = 1;
  }
  // The request is cleared on every exit, whether or not it stopped the loop.
  AbortRequested = 0;
}

void TKeplereph::WriteTimeColumns(TCellSink& sink, int row, const TEphemerisResultRecord& r, bool heading) {
  // Slots 1 and 3 of the column titles serve the time-of-day and Julian date columns; each
  // advances OutputColumn only when it is on.
  if (TimeOfDayColumnOn()) {
    const int col = OutputColumn++;
    if (heading) {
      WriteHeadingCell(sink, row, col, 1, TableConfig.ColumnTitles[1], true);
    } else {
      sink.Value(TCellFamily::TimeOfDay, row, col, 1, r.LocalHours);
    }
  }
  if (ColumnOn(cf::kJulianDate)) {
    const int col = OutputColumn++;
    if (heading) {
      WriteHeadingCell(sink, row, col, 3, TableConfig.ColumnTitles[3], true);
    } else {
      sink.Value(TCellFamily::Number, row, col, 3, r.JD);
    }
  }
}

void TKeplereph::WriteHeadingCell(TCellSink& sink, int row, int column, int slot, const std::string& text, bool width) {
  // When asked, the column's width is set from the slot before the heading text is written.
  if (width) sink.Width(column, slot);
  sink.Text(row, column, text);
}

// -------------------------------------------------------- ephemeris table

void TKeplereph::WriteToOutput(bool toSheet, const std::function<void(TCellSink&)>& write) {
  if (toSheet) {
    // With no sheet or grid attached, nothing is written and the callback is never called.
    if (OutputSheet == nullptr) return;
    TSheetSink sink(*OutputSheet);
    write(sink);
  } else {
    if (OutputGrid == nullptr) return;
    TGridSink sink(*OutputGrid, OutputSettings);
    write(sink);
  }
}

void TKeplereph::WriteRowsToOutput(bool toSheet, std::uint8_t rowCountFlag,
                                   const std::function<void(TCellSink&, int k, bool heading)>& writeRow) {
  // Shared by the ephemeris and element tables: the sink is built for the chosen target and the
  // frame drives writeRow once per row.
  WriteToOutput(toSheet, [&](TCellSink& sink) { WriteTableFrame(sink, rowCountFlag, writeRow); });
}

void TKeplereph::paintdms(std::uint8_t rowCountFlag) {
  WriteRowsToOutput(true, rowCountFlag,
                    [this](TCellSink& s, int k, bool heading) { WriteEphemerisRow(s, k, heading); });
}

void TKeplereph::paintdms_grid(std::uint8_t rowCountFlag) {
  WriteRowsToOutput(false, rowCountFlag,
                    [this](TCellSink& s, int k, bool heading) { WriteEphemerisRow(s, k, heading); });
}

void TKeplereph::ChooseLayout(const TEphemerisResultRecord& first) {
  // The layout of the whole table comes from its first row, so that a row
  // without a value (a mean anomaly of -1000) keeps its cells under the
  // right headings.
  layout_.clear();
  // Whether the name column exists is decided once, from the first record, and kept in nameColumn_
  // for every row after it.
  nameColumn_ = !first.Name.empty();
  const std::uint16_t body = BodyBit(BodyIndex);
  // The element columns appear for bodies 1–9 only with VSOP82 data available, and for bodies past
  // the Moon only when the first row was integrated.
  const bool elementBlock =
      ColumnOn(cf::kSummaryElements) && ((BodyIndex >= 1 && BodyIndex <= 9 && OutputSettings.Vsop82Available != 0) ||
                                         (BodyIndex > kBodyIndexMoon && first.Integrated != 0));
  // Column order is the catalogue's order. Only descriptors with no hook go through the group and
  // flag tests; hooked blocks decide their cells themselves.
  for (const TColumnDescriptor& d : ColumnCatalogue()) {
    if ((d.Bodies & body) == 0) continue;
    if (d.Hook == TColumnHook::Elements && !elementBlock) continue;
    if (d.Hook == TColumnHook::None) {
      if (d.Group != 0 && !ColumnOn(d.Group)) continue;
      // Flag 4 asks for the date alone: the time column stands while it is
      // off or the rows lie a fraction of a day apart.
      const bool on = d.Flag == cf::kDateOnly ? TimeOfDayColumnOn() : ColumnOn(d.Flag);
      if (!on) continue;
      if (d.Rule == TColumnRule::MeanAnomaly && first.MeanAnomaly == kNoMeanAnomaly) continue;
    }
    // layout_ holds pointers into the catalogue and is reused, unchanged, for every data row of
    // the table.
    layout_.push_back(&d);
  }
}

void TKeplereph::WriteEphemerisRow(TCellSink& sink, int k, bool heading) {
  // On the heading pass k is 1, so the heading is built from the first record.
  const TEphemerisResultRecord& R = RowStore.Row(k - 1);
  const bool english = Language != 0;
  const int row = OutputRow;

  // The layout is rebuilt only on the heading pass; data rows rely on it having been built first.
  if (heading) ChooseLayout(R);

  // Name column and date column.
  if (nameColumn_) {
    const int col = OutputColumn++;
    if (heading) {
      std::string jd;
      // The grid shows the first row's JD trimmed with 4 decimals and the locale separator; the
      // sheet formats it by slot 3.
      if (sink.IsGrid()) {
        RealToStrFixed(1, 4, jd, R.JD);
        jd = FloatToTextSep(TrimLeadingBlanks(jd));
      } else {
        FormatNumberForSlot(3, jd, R.JD);
      }
      WriteHeadingCell(sink, row, col, 0, "JD: " + jd, true);
    } else {
      sink.Text(row, col, R.Name);
    }
  }
  {
    const int col = OutputColumn++;
    if (heading) {
      std::string title;
      // Without a name column the date heading names the object; with one, the grid gets "Date"
      // and the sheet's date heading stays empty.
      if (!nameColumn_) {
        title = Name.empty() ? ObjectName : Name;
      } else {
        if (sink.IsGrid()) title = english ? "Date" : "Datum";
        std::string jd;
        FormatNumberForSlot(3, jd, R.JD);
        ShowTableProgress(0, jd);
      }
      WriteHeadingCell(sink, row, col, 0, title, true);
    } else {
      sink.Date(row, col, 0, R.Year, R.Month, R.Day);
      if (sink.IsGrid()) ShowTableProgress(1, "");
    }
  }

  TRowValues v;
  v.R = &R;
  v.AzimuthOrigin = OutputSettings.AzimuthOrigin;
  v.EventLevel = BodyIndex == kBodyIndexMoon ? TRiseSetBlock::kMoonLevel : TRiseSetBlock::kBodyLevel;
  // Vectors are derived only for data rows of bodies other than 0 and the Moon. Only bodies past
  // the Moon get the precessed copies that feed the elements.
  if (!heading && BodyIndex != 0 && BodyIndex != kBodyIndexMoon) {
    EquatorialVectors(v, Equinox, BodyIndex > kBodyIndexMoon);
  }

  for (const TColumnDescriptor* d : layout_) {
    if (d->Hook == TColumnHook::MoonExtras) {
      // The Moon's block is written by the paintzusatz pair, which read the same
      // OutputRow/OutputColumn as this loop.
      if (sink.IsGrid()) {
        paintzusatz_grid(static_cast<TGridSink&>(sink).Grid(), k, OutputSettings.FontScale, heading ? 1 : 0);
      } else {
        paintzusatz(k, heading ? 1 : 0);
      }
      continue;
    }
    if (d->Hook == TColumnHook::Elements) {
      // Element cells advance a local column by reference; OutputColumn is set from it afterwards.
      int col = OutputColumn;
      // Bodies up to 9 take elements from the planetary theory at the row's JD shifted by DeltaT,
      // taken in seconds and turned into days, referred to J2000. The heading pass keeps Unknown()
      // values.
      if (BodyIndex <= 9) {
        TOsculatingElements el = TOsculatingElements::Unknown();
        const long double mass = PlanetMassRatio(BodyIndex);
        if (!heading) {
          PlanetPositionsVsop82(settings_, TheorySelection, OutputSettings.Vsop82Available, BodyIndex,
                                R.JD + DeltaT(R.JD) / 86400.0, mass, el);
        }
        WriteOsculatingElements(sink, 0, 0, R, {}, el, mass, kJ2000, row, col, heading);
      } else {
        TStateVectorExt state;
        for (std::size_t j = 0; j < 3; ++j) {
          // A row that was not integrated gets a NaN state, which ElementsOfState turns into
          // Unknown() elements, so the cells still line up.
          state[j] = R.Integrated != 0 ? v.ElementsPosition[j] : Nan();
          state[j + 3] = R.Integrated != 0 ? v.ElementsVelocity[j] : Nan();
        }
        WriteOsculatingElements(sink, 1, 0, R, state, {}, 0, EquinoxJulianDay(Equinox), row, col, heading);
      }
      OutputColumn = col;
      continue;
    }

    WriteCatalogueCell(sink, *d, v, heading);
  }
}

void TKeplereph::WriteCatalogueCell(TCellSink& sink, const TColumnDescriptor& d, const TRowValues& v, bool heading) {
  const TEphemerisResultRecord& R = *v.R;
  const int row = OutputRow;
  const bool english = Language != 0;
  // Each catalogue cell takes exactly one column, heading or value, so headings and values stay
  // aligned.
  const int col = OutputColumn++;
  if (heading) {
    const std::string& title = TableConfig.ColumnTitles[static_cast<std::size_t>(d.HeadingSlot)];
    std::string text;
    // DarkFirst shows the plain title; DarkUntil shows "up to"/"bis" in place of the title.
    switch (d.Heading) {
      case TColumnHeading::Plain:
      case TColumnHeading::DarkFirst:
        text = title;
        break;
      case TColumnHeading::SecondEquinox:
        text = title + OutputSettings.SecondEquinoxText;
        break;
      case TColumnHeading::DarkUntil:
        text = english ? "up to" : "bis";
        break;
      case TColumnHeading::DarkSecond:
        text = (english ? "2nd " : "2. ") + title;
        break;
    }
    WriteHeadingCell(sink, row, col, d.HeadingSlot, text, d.OwnWidth);
    return;
  }

  double value = d.Value(v);
  TCellFamily family = d.Family;
  switch (d.Rule) {
    case TColumnRule::None:
      break;
    case TColumnRule::EventTime:
    case TColumnRule::Twilight:
      // A zero event time or twilight value means no event. Twilight cells may still show the
      // descriptor's text; event cells stay empty.
      if (value == 0) {
        sink.Text(row, col, d.Rule == TColumnRule::Twilight && d.Text ? d.Text(v) : kEmpty);
        return;
      }
      // With this option the local hours of the row's date become a Julian date cell in number
      // slot 3.
      if (OutputSettings.RiseSetAsJulianDate != 0) {
        sink.Value(TCellFamily::Number, row, col, 3, JulianDayFromLocalDate(R.Day, R.Month, R.Year, value, Observer));
        return;
      }
      break;
    case TColumnRule::Darkness:
      // A negative darkness value shows as "----".
      if (value < 0) {
        sink.Text(row, col, "----");
        return;
      }
      break;
    case TColumnRule::NonNegative:
      if (value < 0) value = 0;
      break;
    case TColumnRule::Azimuth:
      if (value == kNoAzimuth) {
        sink.Text(row, col, kEmpty);
        return;
      }
      // The azimuth is turned to the chosen origin and wrapped: 350 with an origin of 180 gives
      // 530, which wraps to 170.
      value = Mod360(value + OutputSettings.AzimuthOrigin);
      break;
    case TColumnRule::TransitAltitude:
      // With no transit the altitude cell is left empty, whatever the value.
      if (!R.RiseSet.HasTransit()) {
        sink.Text(row, col, kEmpty);
        return;
      }
      break;
    case TColumnRule::MeanAnomaly:
      if (value == kNoMeanAnomaly) {
        sink.Text(row, col, kEmpty);
        return;
      }
      // The mean anomaly's cell family is left to the sink, so the grid and the sheet may format
      // it differently.
      family = sink.MeanAnomalyFamily();
      break;
  }
  // Rules that break out of the switch end here, with the possibly clamped or rotated value and
  // the descriptor's text if it has one.
  sink.Value(family, row, col, d.Slot, value, d.Text != nullptr ? d.Text(v) : kEmpty);
}

// ---------------------------------------------------- Moon's extra block

void TKeplereph::WriteMoonExtraColumns(TCellSink& sink, const TEphemerisResultRecord& R, bool heading) {
  const int row = OutputRow;
  // Each cell takes one column and reads its heading from the title slot matching its value slot.
  auto cell = [&](int slot, double value) {
    const int col = OutputColumn++;
    if (heading) {
      WriteHeadingCell(sink, row, col, slot, TableConfig.ColumnTitles[static_cast<std::size_t>(slot)], true);
    } else {
      sink.Value(TCellFamily::Number, row, col, slot, value);
    }
  };
  const auto& c = R.Moon.FurtherCoordinates;
  if (ColumnOn(cf::kMoonEclipticPosition)) {
    // Slots 108–110 take components 3–5 of FurtherCoordinates and slots 111–113 take components
    // 0–2; the distance cell is the length of components 0–2.
    for (int j = 0; j < 3; ++j) cell(108 + j, c[static_cast<std::size_t>(3 + j)]);
  }
  if (ColumnOn(cf::kMoonEclipticPositionJ2000)) {
    for (int j = 0; j < 3; ++j) cell(111 + j, c[static_cast<std::size_t>(j)]);
  }
  if (ColumnOn(cf::kMoonDistanceKm)) cell(175, std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]));
  if (ColumnOn(cf::kMoonHeliocentricPosition)) {
    // The record's heliocentric coordinates are multiplied by kEarthRadiusAU for slots 117–119.
    cell(117, R.Position.HelioX * kEarthRadiusAU);
    cell(118, R.Position.HelioY * kEarthRadiusAU);
    cell(119, R.Position.HelioZ * kEarthRadiusAU);
  }
}

void TKeplereph::paintzusatz(int k, std::uint8_t heading) {
  // Rows outside 1…Count are ignored, as is a missing sheet.
  if (OutputSheet == nullptr || k < 1 || k > RowStore.Count()) return;
  TSheetSink sink(*OutputSheet);
  WriteMoonExtraColumns(sink, RowStore.Row(k - 1), heading != 0);
}

void TKeplereph::paintzusatz_grid(tmystringgrid& grid, int k, double widthScale, std::uint8_t heading) {
  if (k < 1 || k > RowStore.Count()) return;
  // The settings are copied so that only this sink sees the given font scale; OutputSettings is
  // left unchanged.
  TTableOutputSettings settings = OutputSettings;
  settings.FontScale = widthScale;
  TGridSink sink(grid, settings);
  WriteMoonExtraColumns(sink, RowStore.Row(k - 1), heading != 0);
}

// ------------------------------------------------ osculating elements

void TKeplereph::WriteOsculatingElements(TCellSink& sink, std::uint8_t stateFlag, std::uint8_t eclipticFlag,
                                         const TEphemerisResultRecord& R, const TStateVectorExt& state,
                                         const TOsculatingElements& elements, long double mass, double equinoxJd,
                                         int row, int& column, bool heading) {
  TOsculatingElements el = elements;
  // With stateFlag set, the given elements are replaced by elements derived from the state. The
  // heading pass skips this, as its values are never shown.
  if (!heading && stateFlag != 0) el = ElementsOfState(state, eclipticFlag != 0, R.JD, mass, equinoxJd);
  // Each element cell is written, and advances the column, only while its own flag is on, so
  // switched-off columns leave no gap.
  auto cell = [&](std::size_t flag, int slot, double value) {
    if (!ColumnOn(flag)) return;
    const int col = column++;
    if (heading) {
      WriteHeadingCell(sink, row, col, slot, TableConfig.ColumnTitles[static_cast<std::size_t>(slot)], true);
    } else {
      sink.Value(TCellFamily::Number, row, col, slot, value);
    }
  };
  cell(cf::kElementSemiMajorAxis, 135, D(el.a));
  cell(cf::kElementPerihelionDistance, 136, D(el.q));
  cell(cf::kElementEccentricity, 137, D(el.e));
  cell(cf::kElementInclination, 138, D(el.i));
  cell(cf::kElementNode, 139, D(el.node));
  cell(cf::kElementArgumentOfPerihelion, 140, D(el.argPerihelion));
  cell(cf::kElementLongitudeOfPerihelion, 141, D(el.lonPerihelion));
  cell(cf::kElementMeanAnomaly, 142, D(el.M));
  cell(cf::kElementMeanMotion, 143, D(el.n));
  // The perihelion time column exists only for state-derived elements.
  if (stateFlag != 0) cell(cf::kElementPerihelionTime, 144, D(el.perihelionTime));
  // The equinox as a year: J2000 gives 2000.0, and JD 2469807.5 gives 2050.0.
  cell(cf::kElementEquinoxYear, 147, 2000.0 + (equinoxJd - kJ2000) * kYearsPerDay);
  cell(cf::kElementEquinoxJulianDate, 148, equinoxJd);
  if (ColumnOn(cf::kGaussVectors)) {
    TMatrix33 m{};
    const bool known = std::isfinite(D(el.node)) && std::isfinite(D(el.i)) && std::isfinite(D(el.argPerihelion));
    if (known) GaussVectors(m, D(el.node), D(el.i), D(el.argPerihelion));
    for (int j = 0; j < 6; ++j) {
      // The six cells walk the matrix column by column: j = 0–2 read rows 0–2 of column 0, and j =
      // 3–5 read column 1. All six are NaN when node, inclination or argument of perihelion is
      // unknown.
      const double value = known ? m.m[j % 3][j / 3] : Nan();
      cell(cf::kGaussVectors, 169 + j, value);
    }
  }
}

void TKeplereph::WriteOsculatingElementColumns(std::uint8_t stateFlag, std::uint8_t eclipticFlag,
                                               const TEphemerisResultRecord& record, const TStateVectorExt& state,
                                               const TOsculatingElements& elements, long double mass, double equinoxJd,
                                               int row, int& column, std::uint8_t heading, TSheet& sheet) {
  TSheetSink sink(sheet);
  WriteOsculatingElements(sink, stateFlag, eclipticFlag, record, state, elements, mass, equinoxJd, row, column,
                          heading != 0);
}

void TKeplereph::WriteOsculatingElementColumnsToGrid(std::uint8_t stateFlag, std::uint8_t eclipticFlag,
                                                     const TEphemerisResultRecord& record, const TStateVectorExt& state,
                                                     const TOsculatingElements& elements, long double mass,
                                                     double equinoxJd, int row, int& column, std::uint8_t heading,
                                                     tmystringgrid& grid) {
  TGridSink sink(grid, OutputSettings);
  WriteOsculatingElements(sink, stateFlag, eclipticFlag, record, state, elements, mass, equinoxJd, row, column,
                          heading != 0);
}

// ----------------------------------------------------------- element tables

void TKeplereph::WriteElementRow(TCellSink& sink, int row, int& column, bool heading, std::uint8_t stateFlag,
                                 std::uint8_t eclipticFlag, const TEphemerisResultRecord& R,
                                 const TStateVectorExt& state, double equinoxJd, const TOsculatingElements& elements) {
  TOsculatingElements el = elements;
  // Mass 0 is passed when elements are derived from the state for the element tables.
  if (!heading && stateFlag != 0) el = ElementsOfState(state, eclipticFlag != 0, R.JD, 0, equinoxJd);
  // Unlike WriteOsculatingElements there are no per-column flags; the set of cells depends only on
  // the body.
  auto cell = [&](int slot, double value, TCellFamily family = TCellFamily::Number) {
    const int col = column++;
    if (heading) {
      WriteHeadingCell(sink, row, col, slot, TableConfig.ColumnTitles[static_cast<std::size_t>(slot)], true);
    } else {
      sink.Value(family, row, col, slot, value);
    }
  };
  // An asteroid row gives a, e, i, node, ω, M, n, equinox year, JD, H and G, which is 11 cells.
  // Other bodies give q in place of a, omit M and n, put the perihelion time where the JD stood,
  // and add the JD after G only past the asteroid index.
  const bool asteroid = BodyIndex == kBodyIndexAsteroid;
  if (asteroid) {
    cell(135, D(el.a));
  } else {
    cell(136, D(el.q));
  }
  cell(137, D(el.e));
  cell(138, D(el.i));
  cell(139, D(el.node));
  cell(140, D(el.argPerihelion));
  if (asteroid) {
    cell(142, D(el.M));
    cell(143, D(el.n));
  }
  cell(147, 2000.0 + (equinoxJd - kJ2000) * kYearsPerDay);
  if (asteroid) {
    cell(164, R.JD);
  } else {
    cell(144, D(el.perihelionTime));
  }
  cell(165, R.MagnitudeH, TCellFamily::ElementMagnitude);
  cell(166, R.MagnitudeG, TCellFamily::ElementMagnitude);
  if (BodyIndex > kBodyIndexAsteroid) cell(164, R.JD);
}

void TKeplereph::WriteElementRowToSheet(TSheet& sheet, int row, int& column, std::uint8_t heading,
                                        std::uint8_t stateFlag, std::uint8_t eclipticFlag,
                                        const TEphemerisResultRecord& record, const TStateVectorExt& state,
                                        double equinoxJd, const TOsculatingElements& elements) {
  TSheetSink sink(sheet);
  WriteElementRow(sink, row, column, heading != 0, stateFlag, eclipticFlag, record, state, equinoxJd, elements);
}

void TKeplereph::WriteElementRowToGrid(tmystringgrid& grid, int row, int& column, std::uint8_t heading,
                                       std::uint8_t stateFlag, std::uint8_t eclipticFlag,
                                       const TEphemerisResultRecord& record, const TStateVectorExt& state,
                                       double equinoxJd, const TOsculatingElements& elements) {
  TGridSink sink(grid, OutputSettings);
  WriteElementRow(sink, row, column, heading != 0, stateFlag, eclipticFlag, record, state, equinoxJd, elements);
}

void TKeplereph::WriteElementTableRow(TCellSink& sink, int k, bool heading) {
  const TEphemerisResultRecord& R = RowStore.Row(k - 1);
  const int row = OutputRow;
  // As in the ephemeris table, the name column is fixed from the first record on the heading pass.
  if (heading) nameColumn_ = !R.Name.empty();
  if (nameColumn_) {
    const int col = OutputColumn++;
    if (heading) {
      // The first heading cell of the element table holds this marker text in place of a column
      // title.
      const char* magic =
          BodyIndex == kBodyIndexAsteroid ? ":BAHNELEMENTE PLANETOIDEN VAMUR" : ":BAHNELEMENTE KOMETEN VAMUR EXT";
      WriteHeadingCell(sink, row, col, 0, magic, true);
    } else {
      sink.Text(row, col, R.Name);
    }
  }
  // The heading row reports progress only when it has a name column; data rows always report.
  if (!heading || nameColumn_) ShowTableProgress(0, R.Name);
  // Bodies up to the Moon get at most the name column, and no element cells.
  if (BodyIndex <= kBodyIndexMoon) return;
  TRowValues v;
  v.R = &R;
  TStateVectorExt state{};
  if (!heading) {
    // The precessed equatorial vectors become the state. Passing eclipticFlag 0 makes
    // ElementsOfState rotate them to the ecliptic of the elements' equinox.
    EquatorialVectors(v, Equinox, true);
    for (std::size_t j = 0; j < 3; ++j) {
      state[j] = v.ElementsPosition[j];
      state[j + 3] = v.ElementsVelocity[j];
    }
  }
  int col = OutputColumn;
  WriteElementRow(sink, row, col, heading, 1, 0, R, state, EquinoxJulianDay(Equinox), {});
  OutputColumn = col;
}

void TKeplereph::paintelemente(std::uint8_t rowCountFlag, std::uint8_t sheetFlag) {
  // sheetFlag 0 sends the element table to the grid.
  if (sheetFlag == 0) {
    paintelemente_grid(rowCountFlag);
    return;
  }
  WriteRowsToOutput(true, rowCountFlag,
                    [this](TCellSink& s, int k, bool heading) { WriteElementTableRow(s, k, heading); });
}

void TKeplereph::paintelemente_grid(std::uint8_t rowCountFlag) {
  WriteRowsToOutput(false, rowCountFlag,
                    [this](TCellSink& s, int k, bool heading) { WriteElementTableRow(s, k, heading); });
}

// ------------------------------------------------------------------- export

void TKeplereph::exportzeile(std::ostream& out) {
  // The export covers the same rows the table writer would, the smaller of Rows and the stored
  // count.
  const int rows = std::min<int>(Rows, RowStore.Count());
  std::string line;
  for (int k = 0; k < rows; ++k) {
    const TEphemerisResultRecord& R = RowStore.Row(k);
    // Rows without their own name take the object's name, cut to kResultNameLength characters.
    std::string name = R.Name.empty() ? Name : R.Name;
    if (name.size() > kResultNameLength) name.resize(kResultNameLength);
    std::string day = std::to_string(R.Day);
    // The day is right-aligned to width 5: day 7 becomes four spaces then 7.
    if (day.size() < 5) day.insert(0, 5 - day.size(), ' ');
    line.clear();
    // Each line reads RA;Dec;name;day;JD, ending in a newline, with the numbers in fixed notation
    // and the locale separator.
    line += ExportNumber(4, 5, R.Position.RightAscension);
    line += ';';
    line += ExportNumber(4, 5, R.Position.Declination);
    line += ';';
    line += name;
    line += ';';
    line += day;
    line += ';';
    line += ExportNumber(10, 5, R.JD);
    line += '\n';
    out << line;
  }
}

bool TKeplereph::ExportRowsToFile(const std::string& path, std::string& error) {
  // The whole export is built in memory first, so the file is written only once all the text
  // exists.
  std::ostringstream text;
  exportzeile(text);
  // A failed string stream reports its own error and leaves the file untouched.
  if (!text) {
    error = "The rows could not be turned into text.";
    return false;
  }
  const std::string bytes = text.str();
  // The file is replaced keeping hard links. Any write failure is passed to WithErrorText together
  // with the caller's error string, and the write's result is returned.
  return WithErrorText(
      error, [&](TWriteError& failure) { return WriteFileReplacing(path, bytes, failure, THardLinks::Keep); });
}

}  // namespace kvx
