// Every table leaves the program as other programs read it: a Sun table
// (and its result grid's .csv), a Moon table with dates and times of day,
// and a sheet of formulas, number-like texts, texts typed as texts (after
// an apostrophe), grouped numbers and date-times under a heading row one
// column short, each saved as text and as .csv on a German, a French, a US
// and a Japanese desktop, every line as wide as the table, then read by
// the program on two other desktops, by LibreOffice headless (its csv
// import under the writer's locale, converted to .xlsx and read with
// openpyxl) and by pandas (read_csv with the file's separator and marks and
// parse_dates without a format), through export_readers.py. Every number
// reads as a number (within half a unit of its last digit shown in a tab
// text, which holds the cells as shown; exactly in a .csv), every date as
// the same day (and second), every table text as a text, and an apostrophe
// stands only before the texts the writer marked as texts in a tab text.
// The parts that need LibreOffice or pandas are skipped where they are not
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/name_tables.h"
#include "core/quantity_headings.h"
#include "engine/grid_csv.h"
#include "engine/moon.h"
#include "engine/sun.h"
#include "platform/globals.h"
#include "platform/number_text.h"
#include "platform/text_encoding.h"
#include "workbook/number_format.h"
#include "workbook/text_dates.h"
#include "workbook/text_layout.h"
#include "workbook/workbook.h"
#include "workbook/workbook_files.h"
#include "setup/column_sets.h"
#include "support/desktops.h"
#include "support/shell_word.h"
#include "support/table_request.h"
#include "support/temp_folder.h"
#include "support/theory_selection.h"

namespace kvx {
namespace {

using workbook::TCell;
using workbook::TCellKind;
using workbook::TFormatClass;
using workbook::TWorkbook;

// The desktops that write the files (the ones after each read them).
const char* const kWriters[] = {"de_DE", "fr_FR", "en_US", "ja_JP"};

using test::RunCommand;

bool Have(const std::string& command) {
  int status = 0;
  RunCommand(command + " >/dev/null 2>&1", status);
  return status == 0;
}

TObserverRecord LocalDay(int day, int month, int year, double hours) {
  TObserverRecord r;
  r.Day = day;
  r.Month = month;
  r.Year = year;
  r.LocalHours = hours;
  r.Zone = 1;
  r.Latitude = 50.0;
  r.Longitude = -10.0;
  r.AutoDeltaT = 1;
  return r;
}

// The Sun over five days and the Moon every 8 hours over two, default
// columns, written as the tables write them on the current desktop.
// With `grid`, the table written into that result grid instead.
void SunTable(TWorkbook& book, tmystringgrid* grid = nullptr) {
  const TTableConfigRecord config = NewTableConfigRecord();
  const TObserverRecord start = LocalDay(13, 10, 1992, 0), end = LocalDay(17, 10, 1992, 0);
  const TTableRequest request =
      test::TableRequest(0, test::PlanetAndMoonTheory(0, 0), config, start, end, TTableStep{1, 0, 1});
  TSonnetab table(request, &book);
  table.initialisieren(request);
  table.schleife(PositionFileHandles{}, 1, 1);
  table.OutputGrid = grid;
  table.paint(grid == nullptr ? 1 : 0);
}

void MoonTable(TWorkbook& book) {
  const TTableConfigRecord config = NewTableConfigRecord();
  const TObserverRecord start = LocalDay(1, 1, 2026, 0), end = LocalDay(3, 1, 2026, 0);
  const TTableRequest request =
      test::TableRequest(0, test::PlanetAndMoonTheory(0, 0), config, start, end, TTableStep{0, 8, 1.0 / 3});
  Tmondtab table(0, 0, request, &book);
  table.schleife(TComputeSettingsBlock{}, 0, 1);
  table.paint(1);
}

// A sheet a user makes: a heading row; texts other programs take for
// numbers or dates, year-less ones of every desktop among them, beside a
// plain text; grouped numbers; formulas; date-times typed in the desktop's
// own form; in a column without a heading, texts typed as texts that show
// a time or a date and a time with the half of the day.
void MixedSheet(TWorkbook& book, const TIntlSeparators& s) {
  const char* headings[] = {"Text", "Betrag", "Doppelt", "Zeitpunkt"};
  for (int c = 1; c <= 4; ++c) book.SetText(1, c, headings[c - 1]);
  const char* typed[] = {"'12:30", "'2:30 PM", "'13/12/2026", "'01.02.2027", "'2027-02-01", "'13.12.2026 14:30",
                         "2:30 PM"};
  const char* texts[] = {"Größe", "01067", "7,5", "7.5.", "7/5", "3-4", "1.10"};
  const double amounts[] = {1234567.25, -0.5, 1234.5, 12.0, 1e6, 0.125, 99999.99};
  for (int k = 0; k < 7; ++k) {
    const int row = k + 2;
    book.SetText(row, 1, texts[k]);
    book.SetNumber(row, 2, amounts[k]);
    book.SetCellNumberFormat(row, 2, workbook::LocalFormat("#,##0.00", book.Locale()));
    book.SetFormula(row, 3, "B" + WholeNumberText(row) + "*2");
    book.SetEntry(row, 4, test::TypedDate(s, "2026", 12, 10 + k) + " 1" + WholeNumberText(k) + ":30");
    // The last a text cell (as a table or a file puts one), not typed.
    if (k < 6) book.SetEntry(row, 5, typed[k]);
    else book.SetText(row, 5, typed[k]);
  }
}

// A cell as a reader gave it.
struct TRead {
  char Kind = 'e';  // n number, d date (and time), t time, s text, e empty
  double Number = 0.0;
  std::string Text;
};

TRead ParseField(const std::string& field) {
  TRead read;
  if (field.size() < 2) return read;
  read.Kind = field[0];
  const std::string value = field.substr(2);
  if (read.Kind == 'n') {
    read.Number = ReadNumber(value).value_or(TNumberRead{}).Number;
  } else if (read.Kind == 's') {
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) {
        const char next = value[++i];
        read.Text += next == 't' ? '\t' : next == 'n' ? '\n' : next;
      } else {
        read.Text += value[i];
      }
    }
  } else {
    read.Text = value;
  }
  return read;
}

std::vector<std::vector<TRead>> ParseRows(const std::string& output) {
  std::vector<std::vector<TRead>> rows;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<TRead> row;
    std::size_t at = 0;
    while (true) {
      const std::size_t tab = line.find('\t', at);
      row.push_back(ParseField(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at)));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// What the program's own reader gave.
std::vector<std::vector<TRead>> RowsOf(const TWorkbook& book) {
  std::vector<std::vector<TRead>> rows;
  for (int r = 1; r <= book.LastRow(); ++r) {
    std::vector<TRead> row;
    for (int c = 1; c <= book.LastColForRow(r); ++c) {
      const TCell* cell = book.Cell(r, c);
      TRead read;
      if (cell != nullptr && cell->Kind == TCellKind::Number) {
        const TFormatClass shown = workbook::ClassifyFormat(book.StyleAt(book.Sheet(), r, c).NumberFormat);
        read.Kind = shown == TFormatClass::Date || shown == TFormatClass::DateTime ? 'd'
                    : shown == TFormatClass::Time                                   ? 't'
                                                                                    : 'n';
        read.Number = cell->Number;
      } else if (cell != nullptr && cell->Kind == TCellKind::Text) {
        read.Kind = 's';
        read.Text = cell->Text;
      }
      row.push_back(read);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

// The serial of a reader's "yyyy-mm-dd hh:mm:ss" or "hh:mm:ss".
double SerialOf(const TRead& read) {
  const std::string& t = read.Text;
  const auto digits = [&](std::size_t at, std::size_t n) { return std::stoi(t.substr(at, n)); };
  if (read.Kind == 't') return (digits(0, 2) * 3600 + digits(3, 2) * 60 + digits(6, 2)) / 86400.0;
  return workbook::DateSerial(digits(0, 4), digits(5, 2), digits(8, 2)) +
         (digits(11, 2) * 3600 + digits(14, 2) * 60 + digits(17, 2)) / 86400.0;
}

struct TExport {
  std::string Name;  // what, for the messages
  const TWorkbook* Book = nullptr;
  std::string Path;
  bool Csv = false;
  workbook::TTextSaveCheck Check;
};

// Every cell of the sheet as the reader `who` gave it (its rows from the
// sheet's row `first`): a number as a number (as shown in a tab text), a
// date or a text showing one as that date, a time as that time or its
// text, a text as itself (after an apostrophe where the writer marked it in
// a tab text; as a number where another reader takes a marked text for
// one).
void ExpectReadAsShown(const TExport& file, const std::vector<std::vector<TRead>>& rows, int first,
                       const std::string& who) {
  const TWorkbook& book = *file.Book;
  const workbook::TFormatLocale locale = book.Locale();
  int apostrophes = 0;
  for (int r = first; r <= book.LastRow(); ++r) {
    for (int c = 1; c <= book.LastColForRow(r); ++c) {
      const TCell* cell = book.Cell(r, c);
      if (cell == nullptr || cell->Kind == TCellKind::Empty) continue;
      const std::string where = file.Name + " read by " + who + " row " + WholeNumberText(r) + " column " +
                                WholeNumberText(c) + " (" + book.Text(r, c) + ")";
      const std::size_t row = static_cast<std::size_t>(r - first), col = static_cast<std::size_t>(c - 1);
      ASSERT_LT(row, rows.size()) << where;
      const TRead read = col < rows[row].size() ? rows[row][col] : TRead{};
      const TFormatClass shown = workbook::ClassifyFormat(book.StyleAt(book.Sheet(), r, c).NumberFormat);
      std::optional<workbook::TShownValue> value;
      const bool typed = book.StyleAt(book.Sheet(), r, c).QuotePrefix;
      if (cell->Kind == TCellKind::Text && !typed) value = workbook::ValueTheTextShows(cell->Text);
      if (cell->Kind != TCellKind::Text && (shown == TFormatClass::Date || shown == TFormatClass::DateTime)) {
        value = workbook::TShownValue{cell->Number, true, shown == TFormatClass::DateTime ? 3 : 0};
      }
      if (value && value->Date) {
        ASSERT_EQ(read.Kind, 'd') << where << ": " << read.Text << read.Number;
        const double serial = read.Text.empty() ? read.Number : SerialOf(read);
        EXPECT_NEAR(serial, value->Serial, 0.6 / 86400.0) << where;
      } else if (cell->Kind == TCellKind::Text && value) {
        // A time of day: LibreOffice's time, pandas' text.
        if (read.Kind == 's') {
          EXPECT_EQ(read.Text, cell->Text) << where;
        } else {
          ASSERT_TRUE(read.Kind == 't' || read.Kind == 'n') << where << ": " << read.Kind;
          const double serial = read.Text.empty() ? read.Number : SerialOf(read);
          EXPECT_NEAR(serial, value->Serial, 0.6 / 86400.0) << where;
        }
      } else if (cell->Kind == TCellKind::Text) {
        const bool marked = read.Kind == 's' && read.Text == "'" + cell->Text;
        if (marked) ++apostrophes;
        // Another program may take a text marked as a text for a number or a date.
        if (read.Kind != 's' && read.Kind != 'e' && file.Check.MarkedTexts > 0 && who != "the program" &&
            cell->Text.find_first_of("0123456789") != std::string::npos) {
          continue;
        }
        ASSERT_EQ(read.Kind, 's') << where << ": " << read.Number;
        EXPECT_TRUE(read.Text == cell->Text || (marked && !file.Csv && who != "the program")) << where << ": "
                                                                                             << read.Text;
      } else if (shown == TFormatClass::Time) {
        // A time as LibreOffice's time or pandas' text, to the minute a
        // tab text shows.
        ASSERT_TRUE(read.Kind == 't' || read.Kind == 'n' || read.Kind == 's') << where;
        const auto asText = workbook::ValueTheTextShows(read.Text);
        ASSERT_TRUE(read.Kind != 's' || asText) << where << ": " << read.Text;
        const double serial = read.Kind == 's' ? asText->Serial : read.Text.empty() ? read.Number : SerialOf(read);
        EXPECT_NEAR(serial, cell->Number, (file.Csv ? 0.6 : 30.6) / 86400.0) << where;
      } else {
        // A number: exact in a .csv; in a tab text as shown.
        ASSERT_EQ(read.Kind, 'n') << where << ": " << read.Text;
        const std::string text = book.Text(r, c);
        const std::size_t mark = text.find(locale.Decimal);
        const double unit = mark == std::string::npos ? 1.0 : std::pow(10.0, -double(text.size() - mark - 1));
        EXPECT_NEAR(read.Number, cell->Number, file.Csv ? 1e-9 * std::fabs(cell->Number) : 0.5 * unit + 1e-12)
            << where;
      }
    }
  }
  EXPECT_LE(apostrophes, file.Csv ? 0 : file.Check.MarkedTexts) << file.Name << " read by " << who;
}

// The columns whose second row the sheet shows as a date (0-based), for
// pandas' parse_dates.
std::vector<int> DateColumns(const TWorkbook& book) {
  std::vector<int> columns;
  for (int c = 1; c <= book.LastColForRow(2); ++c) {
    const TCell* cell = book.Cell(2, c);
    if (cell == nullptr) continue;
    const TFormatClass shown = workbook::ClassifyFormat(book.StyleAt(book.Sheet(), 2, c).NumberFormat);
    const bool date = cell->Kind == TCellKind::Text
                          ? workbook::ValueTheTextShows(cell->Text).value_or(workbook::TShownValue{}).Date &&
                                !book.StyleAt(book.Sheet(), 2, c).QuotePrefix
                          : shown == TFormatClass::Date || shown == TFormatClass::DateTime;
    if (date) columns.push_back(c - 1);
  }
  return columns;
}

// One file for one of the readers of export_readers.py: its line of the
// batch, and the first row of the file the reader gives back.
struct TReaderJob {
  const TExport* File;
  const char* Reader;
  int First;
  std::string Line;
};

std::string MarkName(char mark) {
  switch (mark) {
    case '\t':
      return "tab";
    case ' ':
      return "nbsp";
    case 0:
      return "none";
    default:
      return std::string(1, mark);
  }
}

TEST(TableExports, EveryTableReadsAsItIsShownByOtherProgramsAndOnOtherDesktops) {
  const TIntlSeparators saved = IntlSeparators;
  const std::uint8_t language = LanguageEnglish;
  InitAstroNameTables();
  SetQuantityHeadingLanguage(false);
  const std::string readers = std::string(KVX_FIXTURE_DIR) + "/../export_readers.py";
  const bool office = Have("soffice --version") && Have("/usr/bin/python3 -c 'import openpyxl'");
  const bool pandas = Have("/usr/bin/python3 -c 'import pandas'");
  test::TempFolder folder;
  for (std::size_t w = 0; w < std::size(kWriters); ++w) {
    const test::TDesktop& writer = test::DesktopNamed(kWriters[w]);
    SCOPED_TRACE(writer.Name);
    ApplyLocaleSeparators(writer.Separators);
    TWorkbook sun(1), moon(1), mixed(1);
    SunTable(sun);
    MoonTable(moon);
    MixedSheet(mixed, writer.Separators);
    ASSERT_GT(sun.LastRow(), 5);
    ASSERT_GT(moon.LastRow(), 6);
    std::vector<TExport> files;
    for (const auto& [name, book] : {std::pair{"sun", &sun}, {"moon", &moon}, {"mixed", &mixed}}) {
      for (const bool csv : {false, true}) {
        TExport file;
        file.Name = std::string(writer.Name) + "_" + name + (csv ? ".csv" : ".txt");
        file.Book = book;
        file.Path = folder.File(file.Name);
        file.Csv = csv;
        workbook::TTextDialect dialect = workbook::TabTextDialect(workbook::kFileTypeText);
        if (csv) dialect = workbook::TTextDialect{';', true, false};
        std::string error;
        ASSERT_TRUE(workbook::SaveSheetText(*book, file.Path, dialect, error, &file.Check, false)) << error;
        EXPECT_FALSE(file.Check.Any()) << file.Name << ": " << workbook::TextSaveReason(file.Check, true);
        // Every table's dates leave year first.
        if (book != &mixed) {
          EXPECT_GT(file.Check.DatesWritten, 0) << file.Name;
          EXPECT_EQ(file.Check.MarkedTexts, 0) << file.Name;
        }
        files.push_back(file);
      }
    }
    const char* marked = "01067, 7,5, 7.5., 7/5, 3-4, 1.10, the six typed texts and 2:30 PM";
    EXPECT_EQ(files[4].Check.MarkedTexts, 13) << marked;
    EXPECT_EQ(files[5].Check.MarkedTexts, 13) << marked;
    // The Sun table's result grid, saved as csv in the grid view.
    tmystringgrid grid;
    TWorkbook scratch(1), gridSheet(1);
    SunTable(scratch, &grid);
    GridAsSheet(grid, gridSheet);
    const TGridCsv gridCsv = GridCsv(grid);
    TExport gridFile{std::string(writer.Name) + "_grid.csv", &gridSheet, {}, true, gridCsv.Check};
    gridFile.Path = folder.Write(gridFile.Name, ExportTextBytes(gridCsv.Text));
    EXPECT_FALSE(gridFile.Check.Any()) << workbook::TextSaveReason(gridFile.Check, true);
    EXPECT_GT(gridFile.Check.DatesWritten, 0);
    EXPECT_EQ(gridFile.Check.MarkedTexts, 0);
    files.push_back(gridFile);
    // Every line as wide as the table, the mixed sheet's heading line too.
    for (const TExport& file : files) {
      const std::string bytes = test::TempFolder::Read(file.Path);
      const char separator = file.Csv ? ';' : '\t';
      std::vector<int> widths{0};
      bool quoted = false;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (file.Csv && bytes[i] == '"') quoted = !quoted;
        if (quoted) continue;
        if (bytes[i] == separator) ++widths.back();
        if (bytes[i] == '\n' && i + 1 < bytes.size()) widths.push_back(0);
      }
      EXPECT_EQ(std::count(widths.begin(), widths.end(), widths.front()), static_cast<long>(widths.size()))
          << file.Name;
    }
    // The program on two other desktops.
    for (const std::size_t r : {(w + 1) % std::size(kWriters), (w + 2) % std::size(kWriters)}) {
      ApplyLocaleSeparators(test::DesktopNamed(kWriters[r]).Separators);
      for (const TExport& file : files) {
        TWorkbook back(1);
        std::string error;
        int type = 0;
        ASSERT_TRUE(file.Csv ? workbook::ReadSeparatedIntoSheet(back, file.Path, ';', error)
                             : workbook::ReadWorkbookFile(back, file.Path, type, error))
            << error;
        ExpectReadAsShown(file, RowsOf(back), 1, "the program");
      }
    }
    ApplyLocaleSeparators(writer.Separators);
    std::vector<TReaderJob> jobs;
    // LibreOffice under the writer's locale, with its csv import's defaults
    // but the separator.
    if (office) {
      const std::string locales = test::ShellWord(KVX_TEST_LOCALE_DIR);
      const std::string converted = folder.File("office");
      // One start of LibreOffice for the files of the writer's desktop: its
      // locale (with UTF-8 text) made for the tests, a profile of its own.
      // The import splits at a tab and at a ';' (no field of these files
      // holds the other file's separator).
      std::string paths;
      for (const TExport& file : files) paths += " " + test::ShellWord(file.Path);
      const std::string filter = "Text - txt - csv (StarCalc):9/59,34,,1";
      int status = 0;
      RunCommand("cd " + test::ShellWord(folder.Path().string()) + " && env -u LANGUAGE -u LANG LOCPATH=" + locales +
                     " LC_ALL=" + writer.Name + ".UTF-8 soffice --headless --norestore -env:UserInstallation=file://" +
                     folder.Path().string() + "/profile --infilter=" + test::ShellWord(filter) +
                     " --convert-to xlsx --outdir " + test::ShellWord(converted) + paths + " >/dev/null 2>&1",
                 status);
      ASSERT_EQ(status, 0) << writer.Name;
      for (const TExport& file : files) {
        jobs.push_back({&file, "LibreOffice", 1,
                        "xlsx\t" + converted + "/" + file.Name.substr(0, file.Name.size() - 4) + ".xlsx"});
      }
    }
    if (pandas) {
      for (const TExport& file : files) {
        const char decimal = file.Check.DecimalTo != 0 ? file.Check.DecimalTo : writer.Separators.Decimal;
        std::string job = "pandas\t" + file.Path + "\t" + (file.Csv ? ";" : "tab") + "\t" + MarkName(decimal) + "\t" +
                          MarkName(file.Csv ? 0 : writer.Separators.Thousands);
        for (const int column : DateColumns(*file.Book)) job += "\t" + WholeNumberText(column);
        jobs.push_back({&file, "pandas", 2, job});
      }
    }
    // Both readers in one start of Python.
    if (!jobs.empty()) {
      std::string lines;
      for (const TReaderJob& job : jobs) lines += job.Line + "\n";
      const std::string list = folder.Write(std::string(writer.Name) + "_jobs.txt", lines);
      int status = 0;
      const std::string output = RunCommand(
          "/usr/bin/python3 " + test::ShellWord(readers) + " batch " + test::ShellWord(list) + " 2>&1", status);
      ASSERT_EQ(status, 0) << output;
      std::istringstream results(output);
      for (const TReaderJob& job : jobs) {
        std::string rows, line;
        while (std::getline(results, line) && line != "=") rows += line + "\n";
        ASSERT_NE(rows.rfind('!', 0), 0u) << job.Reader << " " << job.File->Name << ": " << rows;
        ExpectReadAsShown(*job.File, ParseRows(rows), job.First, job.Reader);
      }
    }
  }
  ApplyLocaleSeparators(saved);
  LanguageEnglish = language;
}

// A table computed into a sheet that held a longer one, saved as csv
// before (the Today table: its heading line a column short of a
// conjunction's row, degree signs in it): the sheet cleared as the
// dispatcher clears it, the new table's csv holds its own lines only, as a
// new file's (ASCII without a byte-order mark).
TEST(TableExports, ATableComputedAnewIsWrittenWithItsOwnLinesOnly) {
  const TIntlSeparators saved = IntlSeparators;
  ApplyLocaleSeparators(test::DesktopNamed("de_DE").Separators);
  test::TempFolder folder;
  TWorkbook book(1);
  const char* headings[] = {"Datum", "Zeit", "Objekt", "Ereignis"};
  for (int c = 1; c <= 4; ++c) book.SetText(1, c, headings[c - 1]);
  for (int r = 2; r <= 6; ++r) {
    book.SetText(r, 1, "13.12.2026");
    book.SetEntry(r, 2, "1" + WholeNumberText(r) + ":30");
    book.SetText(r, 3, "Mond");
    book.SetText(r, 4, "Konjunktion");
    book.SetText(r, 5, WholeNumberText(r) + "\xC2\xB0" + "12'");
  }
  const std::string path = folder.File("tabelle.csv");
  const workbook::TTextDialect csv{';', true, false};
  std::string error;
  ASSERT_TRUE(workbook::SaveSheetText(book, path, csv, error)) << error;
  EXPECT_EQ(test::TempFolder::Read(path).substr(0, 32), "\xEF\xBB\xBF" "Datum;Zeit;Objekt;Ereignis;\r\n");
  book.SetSelection(1, 1, 1, 1);
  book.ClearRange(-1, -1, -1, -1, 1);
  book.SetText(1, 1, "Satellit");
  book.SetText(1, 2, "Bahnneigung");
  book.SetText(2, 1, "ISS");
  book.SetNumber(2, 2, 51.6);
  ASSERT_TRUE(workbook::SaveSheetText(book, path, csv, error)) << error;
  EXPECT_EQ(test::TempFolder::Read(path), "Satellit;Bahnneigung\r\nISS;51,6\r\n");
  ApplyLocaleSeparators(saved);
}

}  // namespace
}  // namespace kvx
