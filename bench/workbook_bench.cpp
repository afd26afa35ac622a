// Writing a computed table of 10,000 rows and 30 columns through the
// per-quantity cell formatting into the workbook, and saving and loading
// it as an .xlsx file; a text of 100,000 lines of 10 fields, and an .xlsx
// file of the same cells, opened, and saved in place with and without
// reading it back.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/name_tables.h"
#include "engine/cell_format.h"
#include "workbook/isolated_read.h"
#include "workbook/workbook_files.h"

namespace {

using kvx::workbook::TWorkbook;

constexpr int kRows = 10000;
constexpr int kCols = 30;

// Thirty columns as an ephemeris table has them: dates and times, angles
// as numbers and as sexagesimal text, distances, magnitudes.
void WriteTable(TWorkbook& book) {
  for (int r = 1; r <= kRows; ++r) {
    const double t = r * 0.25;
    kvx::WriteDateToSheet(book, r, 1, 0, 2026, 1 + r % 12, 1 + r % 28);
    kvx::WriteTimeOfDayToSheet(book, r, 2, 1, std::fmod(t, 24.0));
    for (int c = 3; c <= kCols; ++c) {
      const double value = std::fmod(t * c * 1.234567, 360.0);
      switch (c % 5) {
        case 0: kvx::WriteAngleToSheet(book, r, c, 1, value); break;  // text
        case 1: kvx::WriteAngleToSheet(book, r, c, 2, value); break;  // number
        case 2: kvx::WriteNumberToSheet(book, r, c, 3, value / 100.0); break;
        case 3: kvx::WriteMagnitudeToSheet(book, r, c, 4, value / 50.0 - 3.0); break;
        default: kvx::WriteArcminutesToSheet(book, r, c, 5, value / 360.0); break;
      }
    }
  }
}

void SetUpFormats() {
  kvx::InitCoreTablesAtStartup(kvx::TIntlSeparators{',', ';', '.', ':', '.'});
  // Slot 0: date as a value; 1: sexagesimal degrees; 2: decimal hours;
  // 3, 4, 5: numbers and texts with marks.
  kvx::DataFormatKind[0] = 0;
  kvx::DataFormatKind[1] = 1;
  kvx::DataFormatDecimals[1] = 5;
  kvx::DataFormatKind[2] = 2;
  kvx::DataFormatDecimals[2] = 6;
  kvx::DataFormatKind[3] = 0;
  kvx::DataFormatDecimals[3] = 4;
  kvx::DataFormatKind[4] = 1;
  kvx::DataFormatDecimals[4] = 1;
  kvx::DataFormatKind[5] = 1;
  kvx::DataFormatDecimals[5] = 2;
}

void BM_WriteTableThroughCellFormat(benchmark::State& state) {
  SetUpFormats();
  for (auto _ : state) {
    TWorkbook book(1);
    WriteTable(book);
    benchmark::DoNotOptimize(book.LastRow());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_WriteTableThroughCellFormat)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

std::string BenchFile() { return (std::filesystem::temp_directory_path() / "kvx_workbook_bench.xlsx").string(); }

void BM_SaveXlsx(benchmark::State& state) {
  SetUpFormats();
  TWorkbook book(1);
  WriteTable(book);
  std::string error;
  for (auto _ : state) {
    if (!kvx::workbook::WriteXlsx(book, BenchFile(), error)) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_SaveXlsx)->Unit(benchmark::kMillisecond);

// The checks before the reading library unpack every part once and hand
// the library their texts in a stored zip (no part is inflated twice):
// processor time per read on the shared test machine, medians of 7, went
// from 675 ms (each part unpacked three times and more) to 460 ms. Parsing
// a part for what the workbook does not keep only where a scan of its text
// shows something to count, and keeping the exact numbers as a list in the
// file's order (looked up where the last one was found): 507 ms before the
// counting by parse, 467 ms after (medians of 5 runs interleaved with it).
// One walk over a sheet's cells for its exact numbers and its cells that
// hold only a format (there were two), and the plain cell references read
// without the general reference reader: 2.0 % fewer instructions than
// before the namespace checks came in (there were 5.4 % more), for the read
// of the 100,000 x 10 workbook of BM_OpenText.
// The read split into the cell walk with a row sink, the sizes and hidden
// lines and the sheet's settings, with the rows hidden as "true", filter
// criteria, print titles, protections, theme colours and custom
// properties read beside: 4,926 M instructions for one read of this
// workbook under callgrind (--toggle-collect on ReadXlsx, Release) against
// 4,910 M before (07827c64), 0.33 % more.
void BM_LoadXlsx(benchmark::State& state) {
  SetUpFormats();
  {
    TWorkbook book(1);
    WriteTable(book);
    std::string error;
    if (!kvx::workbook::WriteXlsx(book, BenchFile(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  for (auto _ : state) {
    TWorkbook book(1);
    std::string error;
    if (!kvx::workbook::ReadXlsx(book, BenchFile(), error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(book.LastRow());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
}
BENCHMARK(BM_LoadXlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Processor seconds of the finished child processes so far.
double ChildSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + 1e-6 * (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The same read as a file the user opens: the reading library in a child
// process, the workbook sent back through a pipe. The counter ChildCpu is
// the child's processor time per read (the CPU column is the parent's).
void BM_LoadXlsxInChildProcess(benchmark::State& state) {
  SetUpFormats();
  {
    TWorkbook book(1);
    WriteTable(book);
    std::string error;
    if (!kvx::workbook::WriteXlsx(book, BenchFile(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  const double childBefore = ChildSeconds();
  for (auto _ : state) {
    TWorkbook book(1);
    std::string error;
    int type = 0;
    if (!kvx::workbook::ReadWorkbookFile(book, BenchFile(), type, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(book.LastRow());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  state.counters["ChildCpu"] = benchmark::Counter((ChildSeconds() - childBefore) * 1e3 / state.iterations());
}
BENCHMARK(BM_LoadXlsxInChildProcess)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The cost of the child process alone: the table made in a child (instead
// of read by the library) and sent back, against making it here
// (BM_WriteTableThroughCellFormat).
void BM_TableThroughChildProcess(benchmark::State& state) {
  SetUpFormats();
  const double childBefore = ChildSeconds();
  for (auto _ : state) {
    TWorkbook book(1);
    std::string error;
    const bool ok = kvx::workbook::ReadInChildProcess(
        book,
        [](TWorkbook& b, std::string&) {
          WriteTable(b);
          return true;
        },
        error);
    if (!ok) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(book.LastRow());
  }
  state.SetItemsProcessed(state.iterations() * kRows * kCols);
  state.counters["ChildCpu"] = benchmark::Counter((ChildSeconds() - childBefore) * 1e3 / state.iterations());
}
BENCHMARK(BM_TableThroughChildProcess)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A text of 100,000 lines of 10 numbers with decimal commas ("1234,5678"),
// between ';' (a .csv) or tabs (a tab text); written once.
std::string BigText(bool csv) {
  const std::string path =
      (std::filesystem::temp_directory_path() / (csv ? "kvx_bench_big.csv" : "kvx_bench_big.txt")).string();
  if (std::filesystem::exists(path)) return path;
  std::string text;
  char number[32];
  for (int r = 1; r <= 100000; ++r) {
    for (int c = 1; c <= 10; ++c) {
      if (c > 1) text += csv ? ';' : '\t';
      std::string field(number, std::to_chars(number, number + sizeof number, r * 0.37 + c * 1.0001).ptr);
      for (char& ch : field) {
        if (ch == '.') ch = ',';
      }
      text += field;
    }
    text += "\r\n";
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

kvx::workbook::TTextDialect BigTextDialect(bool csv) {
  return csv ? kvx::workbook::TTextDialect{';', true, false} : kvx::workbook::TabTextDialect(kvx::workbook::kFileTypeText);
}

// The large files: the tab text (0), the .csv (1), or an .xlsx file of the
// .csv's cells (2), written once.
enum TBigFile { kBigTab = 0, kBigCsv = 1, kBigXlsx = 2 };

std::string BigXlsx() {
  const std::string path = (std::filesystem::temp_directory_path() / "kvx_bench_big.xlsx").string();
  if (std::filesystem::exists(path)) return path;
  TWorkbook book(1);
  std::string error;
  if (!kvx::workbook::ReadSeparatedIntoSheet(book, BigText(true), ';', error) ||
      !kvx::workbook::WriteXlsx(book, path, error)) {
    return {};
  }
  return path;
}

std::string BigFile(int kind) { return kind == kBigXlsx ? BigXlsx() : BigText(kind == kBigCsv); }

bool ReadBigFile(TWorkbook& book, int kind, std::string& error) {
  int type = 0;
  return kind == kBigCsv ? kvx::workbook::ReadSeparatedIntoSheet(book, BigText(true), ';', error)
                         : kvx::workbook::ReadWorkbookFile(book, BigFile(kind), type, error);
}

// The program's peak of resident memory counted from here on (the kernel
// forgets the peak so far).
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The peaks of resident memory in megabytes: the program's since ResetPeak
// and that of its largest finished child process (whose pages shared with
// the program at the fork count as its own too). The child's is
// meaningful when one case runs in the process (--benchmark_filter).
void CountPeaks(benchmark::State& state) {
  std::ifstream status("/proc/self/status");
  std::string line;
  long long programKb = 0;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    const std::size_t digits = line.find_first_of("0123456789");
    if (digits != std::string::npos) std::from_chars(line.data() + digits, line.data() + line.size(), programKb);
  }
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  state.counters["PeakMB"] = benchmark::Counter(static_cast<double>(programKb) / 1024.0);
  state.counters["ChildPeakMB"] = benchmark::Counter(children.ru_maxrss / 1024.0);
}

// Opening the file: argument the file (TBigFile). ChildCpu is the child's
// processor time per open (the .xlsx file is read in a child process).
void BM_OpenText(benchmark::State& state) {
  SetUpFormats();
  const int kind = static_cast<int>(state.range(0));
  BigFile(kind);
  const double childBefore = ChildSeconds();
  ResetPeak();
  for (auto _ : state) {
    TWorkbook book(1);
    std::string error;
    if (!ReadBigFile(book, kind, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(book.LastRow());
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.counters["ChildCpu"] = benchmark::Counter((ChildSeconds() - childBefore) * 1e3 / state.iterations());
  CountPeaks(state);
}
BENCHMARK(BM_OpenText)->Arg(kBigTab)->Arg(kBigCsv)->Arg(kBigXlsx)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Ctrl+S over the file with one cell changed: arguments the file
// (TBigFile), and the save proven by reading the file back (1) or not (0);
// the difference is what the read-back costs. The .xlsx file is read back
// in a child process that compares each row with the workbook's as it
// reads and drops it, and sends only the first difference back: on the
// test machine (medians of 5) what the proof adds to the plain write is
// 0.86 of the open's time (1.08 with the whole workbook sent back and
// compared here). Program and child together, sampled every 10 ms as the
// program opens its files (the child's private memory counted), peak at
// 226 MB during the proven save against 234 MB for the open (400 MB with
// the workbook sent back, 318 MB with a second workbook built in the child).
void BM_SaveTextInPlace(benchmark::State& state) {
  SetUpFormats();
  const int kind = static_cast<int>(state.range(0));
  const bool proven = state.range(1) != 0;
  TWorkbook book(1);
  std::string error;
  // The .xlsx file is read here, not in a child, which would count in the
  // children's peak.
  if (!(kind == kBigXlsx ? kvx::workbook::ReadXlsx(book, BigXlsx(), error) : ReadBigFile(book, kind, error))) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string path = BigFile(kind);
  const std::string copy = path + ".saved";
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  book.SetEntry(2, 2, "7,25");
  const double childBefore = ChildSeconds();
  ResetPeak();
  for (auto _ : state) {
    if (kind == kBigXlsx) {
      kvx::workbook::TReadBack found;
      kvx::TWriteError failure;
      const bool saved = proven ? kvx::workbook::WriteXlsxProven(book, copy, failure, found)
                                : kvx::workbook::WriteXlsx(book, copy, failure);
      if (!saved) state.SkipWithError((failure.Text + found.Cell).c_str());
      continue;
    }
    kvx::workbook::TTextSaveCheck proof;
    if (!kvx::workbook::SaveSheetText(book, copy, BigTextDialect(kind == kBigCsv), error, proven ? &proof : nullptr)) {
      state.SkipWithError((error + kvx::workbook::TextSaveReason(proof, true)).c_str());
    }
  }
  std::filesystem::remove(copy);
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.counters["ChildCpu"] = benchmark::Counter((ChildSeconds() - childBefore) * 1e3 / state.iterations());
  CountPeaks(state);
}
BENCHMARK(BM_SaveTextInPlace)
    ->ArgsProduct({{kBigTab, kBigCsv, kBigXlsx}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
