// What reading a text file into a sheet costs, counted in instructions
// (callgrind; each case runs once, and only the read itself is counted),
// in a session with a decimal point (the program's defaults):
// - TabDecimalCommas: a tab text of 100,000 lines of 10 numbers with
//   decimal commas ("12345,6789"), the file bench_write_cost saves;
// - SemicolonTable / TabTable: 100,000 lines of a table export (a running
//   number, a code, a place name, four numbers with decimal commas, a year,
//   a mark, a whole number; bench_text_read's file), ';'-separated and
//   tab-separated;
// - PandasCsv: 100,000 lines of a ','-separated export with decimal points
//   and year-first dates and date-times ("2026-12-11", "2026-12-11
//   10:30:00"), as pandas writes them.
//
//   bench/read_cost.sh build-release      the counts, one line per case
//
// The program uses only calls that older trees have, so the same file
// built against commit 416e6e32 (before a file's dates were read in its
// own order and other desktops' number forms were read) gives the
// reference. Millions of instructions, Release build, g++ 12:
//
//   case                 416e6e32  402a7605    now   now / 416e6e32
//   TabDecimalCommas        3,262     3,587  3,040   0.93
//   SemicolonTable          2,330     2,528  2,260   0.97
//   TabTable                2,190     2,385  2,110   0.96
//   PandasCsv               3,203     2,847  2,738   0.85
//
// At 402a7605 the decimal-comma files cost 1.09 to 1.10 of 416e6e32's
// instructions: each field was tried in other desktops' number forms
// before the file's mark was decided. Now the fields are judged for
// the file's mark by the two marks' plain forms, without reading their
// values; another desktop's form (Indian grouping, a no-break space before
// '%') is tried only on a field neither plain form reads, and in the read
// itself only once the mark is decided.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_files.h"
#include "platform/number_text.h"
#include "workbook/workbook.h"
#include "workbook/workbook_files.h"

namespace {

namespace fs = std::filesystem;
using kvx::WholeNumberText;
using kvx::workbook::TWorkbook;

constexpr int kLines = 100000;

fs::path Folder() { return kvx::bench::BenchFolder("kvx_read_cost_bench"); }

// The file `name` in the folder, its lines made by `line` (1 to kLines)
// when it is not there.
template <class TLine>
std::string FileOf(const char* name, TLine&& line) {
  return kvx::bench::BenchFile(Folder() / name, [&](std::ofstream& out) {
    for (int r = 1; r <= kLines; ++r) out << line(r);
  });
}

// `scaled` / 10^decimals with a decimal comma or point.
std::string Decimal(long scaled, int decimals, char mark) {
  std::string text = scaled < 0 ? "-" : "";
  if (scaled < 0) scaled = -scaled;
  long unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  const std::string fraction = WholeNumberText(unit + scaled % unit).substr(1);
  return text + WholeNumberText(scaled / unit) + mark + fraction;
}

std::string DecimalCommaLine(int r) {
  std::string line;
  for (int c = 1; c <= 10; ++c) {
    if (c > 1) line += '\t';
    const long scaled = static_cast<long>(r) * 3700 + c * 10001;
    line += WholeNumberText(scaled / 10000) + ',' + WholeNumberText(10000 + scaled % 10000).substr(1);
  }
  return line + "\r\n";
}

// A line of a table export, the same for every run.
std::string TableLine(int r, char separator) {
  static constexpr const char* kPlaces[] = {"Nord", "Süd", "Ost", "West", "Mitte", "Höhe"};
  static constexpr const char* kMarks[] = {"ok", "neu", "alt", "prüfen"};
  const long mix = (static_cast<long>(r - 1) * 7919 + 13) % 1000003;
  const std::string s(1, separator);
  return WholeNumberText(r) + s + 'K' + WholeNumberText(1000 + mix % 9000) + s + kPlaces[mix % 6] + s +
         Decimal(mix % 100000, 2, ',') + s + Decimal(mix % 7 == 0 ? -(mix % 5000) : mix % 5000, 3, ',') + s +
         WholeNumberText(1990 + mix % 37) + s + Decimal(mix % 2000 - 1000, 1, ',') + s + kMarks[mix % 4] + s +
         WholeNumberText(mix % 500) + s + Decimal((mix * 31) % 100000, 4, ',') + "\r\n";
}

std::string TwoDigits(long n) { return WholeNumberText(100 + n).substr(1); }

std::string PandasLine(int r) {
  const long mix = (static_cast<long>(r) * 7919 + 13) % 1000003;
  const std::string date =
      WholeNumberText(1990 + mix % 37) + "-" + TwoDigits(1 + mix % 12) + "-" + TwoDigits(1 + mix % 28);
  return WholeNumberText(r) + "," + date + "," + date + " " + TwoDigits(mix % 24) + ":" + TwoDigits(mix % 60) + ":00," +
         Decimal(mix % 100000, 2, '.') + "," + Decimal(mix % 7 == 0 ? -(mix % 5000) : mix % 5000, 3, '.') + "," +
         (mix % 3 == 0 ? "ok" : "neu") + "," + Decimal((mix * 31) % 1000000, 6, '.') + "\n";
}

// Reads the file once; only the read is counted.
void Read(benchmark::State& state, const std::string& path, char separator) {
  for (auto _ : state) {
    TWorkbook book(1);
    std::string error;
    int type = 0;
    CALLGRIND_TOGGLE_COLLECT;
    const bool read = separator == '\t' ? kvx::workbook::ReadWorkbookFile(book, path, type, error)
                                        : kvx::workbook::ReadSeparatedIntoSheet(book, path, separator, error);
    CALLGRIND_TOGGLE_COLLECT;
    if (!read) state.SkipWithError(error.c_str());
  }
}

void BM_TabDecimalCommas(benchmark::State& state) { Read(state, FileOf("big.txt", DecimalCommaLine), '\t'); }
void BM_SemicolonTable(benchmark::State& state) {
  Read(state, FileOf("table.csv", [](int r) { return TableLine(r, ';'); }), ';');
}
void BM_TabTable(benchmark::State& state) {
  Read(state, FileOf("table.txt", [](int r) { return TableLine(r, '\t'); }), '\t');
}
void BM_PandasCsv(benchmark::State& state) { Read(state, FileOf("pandas.csv", PandasLine), ','); }

BENCHMARK(BM_TabDecimalCommas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SemicolonTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TabTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PandasCsv)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
