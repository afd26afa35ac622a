// What a plain text write and the catalogue conversions cost, counted in
// instructions (callgrind; each case runs once, and only the case itself
// is counted): Save as text (SaveSheetText without a proof: the text
// written, its file, and its form kept for the next save; the write inside
// every Ctrl+S is the same) of a tab text of 100,000 lines of 10 numbers
// with decimal commas, read from that file; the same of a computed table
// not read from any file (100,000 rows of a date text "dd.mm.yyyy" and 9
// numbers formatted with 4 decimals on a German desktop: the dates leave
// year first, the numbers as the writer formatted them); a table as the
// table writers fill the sheet (100,000 rows of 10 columns: date, time,
// Julian day, right ascension, declination, distances, azimuth, altitude
// and elongation in the German data formats), saved as text and as .csv
// ("12h45m18,1s", "-10°12'41''" and "143°28'" stand as texts); 100,000 ASTORB
// records converted to the own and to the HomePlanet format; 100,000
// MPCORB lines converted to the own format.
//
//   bench/write_cost.sh build-release      the counts, one line per case
//
// The program uses only calls that older trees have, so the same file
// built against commit 3187d2b (before every text write was judged and the
// conversions copied the catalogue's own column texts; its workbook headers
// stand in platform/workbook/ there) gives the reference: each case's input
// is made by the case itself, the same in both trees.
// Millions of instructions, Release build, g++ 12:
//
//   case                     3187d2b     now   now / 3187d2b
//   Save as text (file)        1,862   1,464   0.79
//   Save as text (computed)    3,602   3,699   1.03
//   Save as text (table)       3,307   2,881   0.87
//   Save as csv (table)        5,282   4,381   0.83
//   ASTORB -> own format         953     994   1.04
//   ASTORB -> HomePlanet         921     942   1.02
//   MPCORB -> own format       1,039   1,065   1.03
//
// The writer hands the check what it knows of each field it wrote: a
// number it formatted with its decimal mark counts for that mark from
// where the mark stands, a date it wrote year first or a text it marked is
// not read again, nor a text with a character no number or date has (the
// degree sign of an angle, a letter), which the writer itself judges
// without asking any desktop's typed-entry reader. Whether a cell's number
// format comes back from its field is judged where the book has formats,
// once per style for a number written with its digits alone, else once per
// style and form of the field (its digits aside): some 1 to 2.5 % of the
// table's counts.
// The text write judges an unchanged number written as its shortest text
// from where its mark stands, and keeps it as its contents give it, never
// writing it twice; a conversion copies a column text that is the very
// text the ASTORB reader read its value from without reading it again, and
// writes whole numbers and halves (epochs, equinoxes) from their digits;
// the line reader fills its buffer without clearing it first (that alone
// was 27 M of an ASTORB conversion, 1,021 M before).
// The MPCORB line is wider than 3187d2b's (a to n in 11 characters with 6
// decimals, more where a value needs them).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "bench/catalogue_lines.h"
#include "catalogues/astorb_conversion.h"
#include "platform/globals.h"
#include "platform/number_text.h"
#include "workbook/workbook.h"
#include "workbook/workbook_files.h"

namespace {

namespace fs = std::filesystem;
using kvx::WholeNumberText;
using kvx::workbook::TWorkbook;

constexpr int kLines = 100000;

fs::path Folder() { return kvx::bench::BenchFolder("kvx_write_cost_bench"); }

// The file `name` in the folder, made by `make` when it is not there.
template <class TMake>
std::string FileOf(const char* name, TMake&& make) {
  return kvx::bench::BenchFile(Folder() / name, make);
}

// 100,000 lines of 10 numbers with decimal commas ("12345,6789").
std::string TabText() {
  return FileOf("big.txt", [](std::ofstream& out) {
    std::string line;
    for (int r = 1; r <= kLines; ++r) {
      line.clear();
      for (int c = 1; c <= 10; ++c) {
        if (c > 1) line += '\t';
        const long scaled = static_cast<long>(r) * 3700 + c * 10001;
        line += WholeNumberText(scaled / 10000) + ',' + WholeNumberText(10000 + scaled % 10000).substr(1);
      }
      out << line << "\r\n";
    }
  });
}

// The case's Save as text of `book` to `copy`, a new file each time (the
// file removed first, outside the count).
void SaveAsNewText(benchmark::State& state, TWorkbook& book, const std::string& copy,
                   const kvx::workbook::TTextDialect& dialect) {
  std::string error;
  for (auto _ : state) {
    std::filesystem::remove(copy);
    CALLGRIND_TOGGLE_COLLECT;
    const bool saved = kvx::workbook::SaveSheetText(book, copy, dialect, error);
    CALLGRIND_TOGGLE_COLLECT;
    if (!saved) state.SkipWithError(error.c_str());
  }
}

void BM_SaveAsText(benchmark::State& state) {
  TWorkbook book(1);
  std::string error;
  int type = 0;
  if (!kvx::workbook::ReadWorkbookFile(book, TabText(), type, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string copy = (Folder() / "saved.txt").string();
  const kvx::workbook::TTextDialect dialect = kvx::workbook::TabTextDialect(kvx::workbook::kFileTypeText);
  for (auto _ : state) {
    CALLGRIND_TOGGLE_COLLECT;
    const bool saved = kvx::workbook::SaveSheetText(book, copy, dialect, error);
    CALLGRIND_TOGGLE_COLLECT;
    if (!saved) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_SaveAsText)->Unit(benchmark::kMillisecond)->Iterations(1);

// A computed table as the tables write it, not read from a file: 100,000
// rows of a date text ("dd.mm.yyyy", the tables' default date form) and 9
// numbers set with a number format of 4 decimals ("0,0000" on a German
// desktop), saved as text to a new file.
void BM_SaveComputedAsText(benchmark::State& state) {
  kvx::IntlSeparators.Decimal = ',';
  kvx::IntlSeparators.Thousands = '.';
  kvx::IntlSeparators.Date = '.';
  TWorkbook book(1);
  for (int r = 1; r <= kLines; ++r) {
    const int day = 1 + r % 28, month = 1 + r % 12, year = 1900 + r % 200;
    std::string date = WholeNumberText(100 + day).substr(1);
    date += '.';
    date += WholeNumberText(100 + month).substr(1);
    date += '.';
    date += WholeNumberText(year);
    book.SetText(r, 1, date);
    for (int c = 2; c <= 10; ++c) book.SetNumber(r, c, r * 1.0001 + c * 37.123456789);
  }
  book.SetSelection(1, 2, kLines, 10);
  book.SetNumberFormat("0,0000");
  const std::string copy = (Folder() / "computed.txt").string();
  const kvx::workbook::TTextDialect dialect = kvx::workbook::TabTextDialect(kvx::workbook::kFileTypeText);
  SaveAsNewText(state, book, copy, dialect);
}
BENCHMARK(BM_SaveComputedAsText)->Unit(benchmark::kMillisecond)->Iterations(1);

// A table as the table writers fill the sheet on a German desktop, not
// read from any file: 100,000 rows of the date as text ("dd.mm.yyyy"), the
// time of day typed in ("14:30", a time cell), the Julian day and the
// distances as numbers with the decimals of their data formats, right
// ascension ("12h45m18,1s") and declination ("-10°12'41''") as texts,
// azimuth and altitude as numbers with one decimal, the elongation as a
// text ("143°28'").
void TableSheet(TWorkbook& book) {
  kvx::IntlSeparators.Decimal = ',';
  kvx::IntlSeparators.Thousands = '.';
  kvx::IntlSeparators.Date = '.';
  kvx::IntlSeparators.Time = ':';
  const auto two = [](int n) { return WholeNumberText(100 + n).substr(1); };
  const std::string degree = "\xC2\xB0";
  for (int r = 1; r <= kLines; ++r) {
    const int day = 1 + r % 28, month = 1 + r % 12, year = 1900 + r % 200;
    book.SetText(r, 1, two(day) + '.' + two(month) + '.' + WholeNumberText(year));
    book.SetEntry(r, 2, two(r % 24) + ':' + two(r % 60));
    book.SetNumber(r, 3, 2415020.5 + r * 0.25);
    book.SetText(r, 4, two(r % 24) + 'h' + two(r % 60) + 'm' + two(r * 7 % 60) + ',' + WholeNumberText(r % 10) + 's');
    book.SetText(r, 5, (r % 3 == 0 ? "-" : "") + WholeNumberText(r % 90) + degree + two(r * 3 % 60) + '\'' +
                           two(r * 11 % 60) + "''");
    book.SetNumber(r, 6, 0.5 + r * 1e-5);
    book.SetNumber(r, 7, 1.0 + r * 2e-5);
    book.SetNumber(r, 8, (r * 37 % 3600) / 10.0);
    book.SetNumber(r, 9, (r * 17 % 1800) / 10.0 - 90.0);
    book.SetText(r, 10, WholeNumberText(r % 180) + degree + two(r * 13 % 60) + '\'');
  }
  book.SetSelection(1, 3, kLines, 3);
  book.SetNumberFormat("0,00000");
  book.SetSelection(1, 6, kLines, 7);
  book.SetNumberFormat("0,000000");
  book.SetSelection(1, 8, kLines, 9);
  book.SetNumberFormat("0,0");
  book.SetSelection(1, 1, 1, 1);
}

// Arg: 0 Save as text, 1 Save as csv-file (';').
void BM_SaveTableSheet(benchmark::State& state) {
  TWorkbook book(1);
  TableSheet(book);
  const bool csv = state.range(0) == 1;
  const std::string copy = (Folder() / (csv ? "table.csv" : "table.txt")).string();
  kvx::workbook::TTextDialect dialect = kvx::workbook::TabTextDialect(kvx::workbook::kFileTypeText);
  if (csv) dialect = kvx::workbook::TTextDialect{';', true, false};
  SaveAsNewText(state, book, copy, dialect);
}
BENCHMARK(BM_SaveTableSheet)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The catalogue in a folder of its own (the output is written beside it).
template <class TLine>
std::string Catalogue(const char* folder, const char* name, TLine&& make) {
  return kvx::bench::BenchFile(Folder() / folder / name, [&](std::ofstream& out) {
    for (int k = 1; k <= kLines; ++k) out << make(k) << '\n';
  });
}

// Arg: the output format (1 own format, 2 HomePlanet).
void BM_AstorbConversion(benchmark::State& state) {
  const std::string input = Catalogue("astorb", "astorb.dat", kvx::bench::AstorbLine);
  for (auto _ : state) {
    CALLGRIND_TOGGLE_COLLECT;
    const kvx::TConversionResult r = kvx::ConvertAstorbFile(input, static_cast<int>(state.range(0)), false, {});
    CALLGRIND_TOGGLE_COLLECT;
    if (!r.Done || r.Written != kLines) state.SkipWithError("not converted");
  }
}
BENCHMARK(BM_AstorbConversion)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MpcorbConversion(benchmark::State& state) {
  const std::string input = Catalogue("mpcorb", "MPCORB.DAT", kvx::bench::MpcorbLine);
  for (auto _ : state) {
    CALLGRIND_TOGGLE_COLLECT;
    const kvx::TConversionResult r = kvx::ConvertMpcorbFile(input, {});
    CALLGRIND_TOGGLE_COLLECT;
    if (!r.Done || r.Written != kLines) state.SkipWithError("not converted");
  }
}
BENCHMARK(BM_MpcorbConversion)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
