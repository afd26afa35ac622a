// Saving and loading the result grid as a table file (16,383 rows by 31
// columns, about 24 MB) and reading a 100,000-line csv file into the sheet.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_form_state.h"
#include "app/table_document.h"
#include "workbook/workbook_files.h"

namespace {

// The grid is 16,383 rows by 31 columns, 507,873 cells in all.
constexpr int kRows = 16383;
constexpr int kCols = 31;

// Members initialize in declaration order, so grid, look, state, widths and caption exist before
// doc is built from references to them. Moving doc above them would hand it members not yet
// constructed.
struct GridDocument {
  kvx::tmystringgrid grid{kCols, kRows};
  kvx::TResultGridLook look;
  kvx::TMainFormState state;
  std::array<std::int32_t, kvx::kQuantityCount> widths{};
  std::string caption;
  kvx::TTableDocument doc{grid, look, state.Period, state.Eclipses, state.Document, widths, caption, nullptr, {}};
};

// Each cell gets the same prefix plus r + c, so cell texts vary in length. For example, row 100,
// column 5 gets "12h 34m 56.7s 105".
void Fill(kvx::tmystringgrid& grid) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) grid.SetCells(c, r, "12h 34m 56.7s " + std::to_string(r + c));
  }
}

std::string TempPath(const std::string& name) { return (std::filesystem::temp_directory_path() / name).string(); }

// The grid is filled once, before timing. Each iteration saves to the same path, over the previous
// file, and the file is removed after the run.
void BM_SaveTableFile(benchmark::State& state) {
  GridDocument d;
  Fill(d.grid);
  const std::string path = TempPath("kvx_bench_save.kvx");
  for (auto _ : state) benchmark::DoNotOptimize(kvx::SaveTableFile(d.doc, path));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveTableFile)->Unit(benchmark::kMillisecond);

// The file is written in an inner scope, so that document is gone before timing. Each iteration
// loads into a fresh, empty GridDocument, so building the grid is timed as well.
void BM_LoadTableFile(benchmark::State& state) {
  const std::string path = TempPath("kvx_bench_load.kvx");
  {
    GridDocument d;
    Fill(d.grid);
    kvx::SaveTableFile(d.doc, path);
  }
  for (auto _ : state) {
    GridDocument d;
    benchmark::DoNotOptimize(kvx::LoadTableFile(d.doc, path));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadTableFile)->Unit(benchmark::kMillisecond);

// The file has 100,000 CRLF-ended lines. Each line holds a date, a counter, a decimal-comma
// number, a quoted field containing the separator, and plain text. Each iteration reads it into a
// new one-sheet workbook, split at ';'.
void BM_ReadCsvIntoSheet(benchmark::State& state) {
  const std::string path = TempPath("kvx_bench.csv");
  {
    std::ofstream out(path, std::ios::binary);
    for (int r = 0; r < 100000; ++r) out << "2026-12-07;" << r << ";12,345;\"a;b\";text\r\n";
  }
  for (auto _ : state) {
    kvx::workbook::TWorkbook book(1);
    std::string error;
    benchmark::DoNotOptimize(kvx::workbook::ReadSeparatedIntoSheet(book, path, ';', error));
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadCsvIntoSheet)->Unit(benchmark::kMillisecond);

}  // namespace
