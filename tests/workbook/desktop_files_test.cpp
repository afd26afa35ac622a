// Files made on one desktop read on another: every file the program writes
// (text, comma-separated values, workbook, a text saved in place) reads
// back under other desktops' separators and date orders as the sheet it
// wrote; other desktops' and programs' exports read by their own fields;
// a date typed into an opened file is saved in that file's form.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "platform/globals.h"
#include "platform/number_text.h"
#include "workbook/number_format.h"
#include "workbook/text_layout.h"
#include "workbook/workbook.h"
#include "workbook/workbook_files.h"
#include "support/desktops.h"
#include "support/temp_folder.h"

namespace kvx::workbook {
namespace {

using test::kDesktops;
using test::TDesktop;
using test::TypedDate;

const TIntlSeparators& Desktop(std::string_view name) { return test::DesktopNamed(name).Separators; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Spit(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string TypedDate(const TIntlSeparators& s, int year, int month, int day) {
  return TypedDate(s, WholeNumberText(year), month, day);
}

// A number as typed on the desktop: its decimal mark for the point.
std::string TypedNumber(const TIntlSeparators& s, std::string text) {
  for (char& ch : text) {
    if (ch == '.') ch = s.Decimal;
  }
  return text;
}

TTextDialect Csv(char separator) {
  TTextDialect dialect;
  dialect.Separator = separator;
  dialect.Quoting = true;
  return dialect;
}

// Reads a tab text (.txt), an .xlsx or a comma-separated file (.csv, with
// `separator`) as the document does.
bool Read(TWorkbook& book, const std::string& path, char separator, std::string* note = nullptr,
          TSeparatorSeen* linesShow = nullptr) {
  std::string error;
  int type = 0;
  const bool ok = path.ends_with(".csv") ? ReadSeparatedIntoSheet(book, path, separator, error, note, linesShow)
                                         : ReadWorkbookFile(book, path, type, error, note);
  EXPECT_TRUE(ok) << path << ": " << error;
  return ok;
}

// Every cell of `wrote` stands in `read` with the same value: numbers
// (dates included) exactly, texts as they are.
void ExpectSameCells(const TWorkbook& wrote, const TWorkbook& read, const std::string& what) {
  for (int r = 1; r <= wrote.LastRow(); ++r) {
    for (int c = 1; c <= wrote.LastColForRow(r); ++c) {
      const TCell* cell = wrote.Cell(r, c);
      if (cell == nullptr || cell->Kind == TCellKind::Empty) continue;
      const TCell* back = read.Cell(r, c);
      ASSERT_NE(back, nullptr) << what << " row " << r << " column " << c;
      EXPECT_EQ(back->Kind, cell->Kind) << what << " row " << r << " column " << c << ": " << read.Text(r, c);
      if (cell->Kind == TCellKind::Number) {
        EXPECT_EQ(back->Number, cell->Number) << what << " row " << r << " col " << c;
      } else if (cell->Kind == TCellKind::Text) {
        EXPECT_EQ(back->Text, cell->Text) << what << " row " << r << " col " << c;
      }
    }
  }
}

class DesktopFiles : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = IntlSeparators; }
  void TearDown() override { IntlSeparators = saved_; }

  std::string PathOf(const std::string& name) const { return folder_.File(name); }
  static std::string Fixture(const std::string& name) { return std::string(KVX_FIXTURE_DIR) + "/bad-inputs/" + name; }

  test::TempFolder folder_;
  TIntlSeparators saved_;
};

// What a user of the desktop types: dates that leave day and month open
// ("02/01/2027" on a US desktop), a date with a time, grouped numbers
// (#,##0.00), a percentage, plain and negative numbers, texts.
void TypeSheet(TWorkbook& book, const TIntlSeparators& s) {
  book.SetText(1, 1, "Datum");
  book.SetText(1, 2, "Wert");
  book.SetText(1, 3, "Zeit");
  book.SetText(1, 4, "Anteil");
  const int dates[][3] = {{2027, 1, 2}, {2026, 12, 11}, {2027, 2, 1}};
  const char* values[] = {"1234.5", "1234567.25", "2.5"};
  const char* more[] = {"12.5%", "-0.25", "0.125"};
  for (int k = 0; k < 3; ++k) {
    book.SetEntry(k + 2, 1, TypedDate(s, dates[k][0], dates[k][1], dates[k][2]));
    book.SetEntry(k + 2, 2, TypedNumber(s, values[k]));
    book.SetCellNumberFormat(k + 2, 2, LocalFormat("#,##0.00", book.Locale()));
    book.SetEntry(k + 2, 3, TypedDate(s, 2026, 12, 11 - k) + " 10:30");
    book.SetEntry(k + 2, 4, TypedNumber(s, more[k]));
  }
}

// Save as text, Save as csv, Save as .xlsx and Ctrl+S of the text in place
// on each desktop; each file read under two other desktops gives the cells
// the writer's sheet holds, and the workbook's dates show in the reader's
// own short date.
TEST_F(DesktopFiles, EveryWriterReadsBackOnOtherDesktops) {
  const std::size_t count = std::size(kDesktops);
  for (std::size_t w = 0; w < count; ++w) {
    const TDesktop& writer = kDesktops[w];
    const std::string stem = PathOf(std::string("from_") + writer.Name);
    IntlSeparators = writer.Separators;
    TWorkbook book(1);
    TypeSheet(book, writer.Separators);
    std::string error;
    TTextSaveCheck proof;
    ASSERT_TRUE(SaveSheetText(book, stem + ".txt", TabTextDialect(kFileTypeText), error, &proof, false))
        << writer.Name << ": " << error << TextSaveReason(proof, true);
    // A blank grouping thousands is written as a no-break space (U+00A0, in
    // the text's encoding), never as a blank a reader has to guess.
    if (writer.Separators.Thousands == ' ') {
      const std::string text = Slurp(stem + ".txt");
      EXPECT_EQ(text.find("1 234,50"), std::string::npos) << writer.Name;
      EXPECT_NE(text.find("234,50"), std::string::npos) << writer.Name;
    }
    TWorkbook csvBook(1);
    TypeSheet(csvBook, writer.Separators);
    ASSERT_TRUE(SaveSheetText(csvBook, stem + ".csv", Csv(';'), error, &proof, false))
        << writer.Name << ": " << error << TextSaveReason(proof, true);
    TWorkbook xlsxBook(1);
    TypeSheet(xlsxBook, writer.Separators);
    ASSERT_TRUE(WriteWorkbookFile(xlsxBook, stem + ".xlsx", 1, error)) << writer.Name << ": " << error;
    // The text opened again where it was written, a date and a number
    // typed into it, saved in place.
    const std::string inPlace = stem + "_saved_in_place.txt";
    std::filesystem::copy_file(stem + ".txt", inPlace);
    TWorkbook edited(1);
    ASSERT_TRUE(Read(edited, inPlace, ';'));
    edited.SetEntry(5, 1, TypedDate(writer.Separators, 2027, 3, 4));
    edited.SetEntry(5, 2, TypedNumber(writer.Separators, "3.75"));
    ASSERT_TRUE(SaveSheetText(edited, inPlace, TabTextDialect(kFileTypeText), error, &proof, true))
        << writer.Name << ": " << error << TextSaveReason(proof, true);

    for (const std::size_t r : {(w + 1) % count, (w + 5) % count}) {
      const TDesktop& reader = kDesktops[r];
      IntlSeparators = reader.Separators;
      const std::string what = std::string(writer.Name) + " read on " + reader.Name;
      const std::pair<std::string, const TWorkbook*> files[] = {
          {".txt", &book}, {".csv", &csvBook}, {".xlsx", &xlsxBook}, {"_saved_in_place.txt", &edited}};
      for (const auto& [suffix, wrote] : files) {
        TWorkbook back(1);
        if (!Read(back, stem + suffix, ';')) continue;
        ExpectSameCells(*wrote, back, what + " (" + suffix + ")");
      }
      TWorkbook workbook(1);
      ASSERT_TRUE(Read(workbook, stem + ".xlsx", ';'));
      EXPECT_EQ(workbook.StyleAt(1, 2, 1).NumberFormat, ShortDateCode(workbook.Locale())) << what;
    }
  }
}

// Dates before the year 1000 typed on each desktop, saved as text and
// opened again: the sheet shows and the file holds their four-digit years,
// year first as every new text's dates, so the file reads back as the
// same dates (not as 1989, 1944 or a text).
TEST_F(DesktopFiles, DatesBeforeTheYear1000ReadBackAsThemselves) {
  struct TTyped {
    int Year, Month, Day;
    const char* Time;
    const char* Shown;  // on a German desktop
  };
  const TTyped typed[] = {{89, 1, 1, "", "01.01.0089"},
                          {800, 12, 24, "", "24.12.0800"},
                          {44, 3, 15, " 12:00", "15.03.0044 12:00"},
                          {2026, 1, 1, "", "01.01.2026"}};
  for (const char* desktop : {"de_DE", "en_US", "ja_JP", "fr_FR"}) {
    const TIntlSeparators& s = Desktop(desktop);
    IntlSeparators = s;
    TWorkbook book(1);
    for (std::size_t k = 0; k < std::size(typed); ++k) {
      const TTyped& t = typed[k];
      std::string year = WholeNumberText(t.Year);
      year.insert(0, 4 - year.size(), '0');
      const std::string entry = TypedDate(s, year, t.Month, t.Day);
      book.SetEntry(static_cast<int>(k) + 1, 1, entry + t.Time);
      ASSERT_EQ(book.CellKind(static_cast<int>(k) + 1, 1), TCellKind::Number) << desktop << ": " << entry;
      if (std::string_view(desktop) == "de_DE") {
        EXPECT_EQ(book.Text(static_cast<int>(k) + 1, 1), t.Shown);
      }
    }
    const std::string path = PathOf(std::string("early_") + desktop + ".txt");
    std::string error;
    TTextSaveCheck proof;
    ASSERT_TRUE(SaveSheetText(book, path, TabTextDialect(kFileTypeText), error, &proof, false))
        << desktop << ": " << error << TextSaveReason(proof, true);
    if (std::string_view(desktop) == "de_DE") {
      EXPECT_EQ(Slurp(path), "0089-01-01\r\n0800-12-24\r\n0044-03-15 12:00:00\r\n2026-01-01\r\n");
      EXPECT_NE(Slurp(path), Slurp(Fixture("tab_text_written_dates_before_year_1000.txt"))) << "the years cut";
    }
    TWorkbook back(1);
    if (!Read(back, path, ';')) continue;
    ExpectSameCells(book, back, std::string("early dates on ") + desktop);
  }
}

// Texts and numbers exported on one desktop read as the same cells on the
// others: a French desktop's grouped numbers (its no-break spaces in
// UTF-8, not the lone 0xA0 of Windows-1252 nor a blank), year-less dates of
// a US desktop ("7.5." is 7 May on a German one) after an apostrophe or in
// quotes, a point desktop's text "2,5" in quotes beside a number. The
// files the program wrote before read as the fixtures show: the tie of
// "2,5" and "1.25" is named in the note.
TEST_F(DesktopFiles, TextsAndGroupedNumbersExportedReadAsThemselvesElsewhere) {
  IntlSeparators = Desktop("fr_FR");
  TWorkbook grouped(1);
  grouped.SetText(1, 1, "x");
  const double values[] = {1234.5, 1234567.25, 2.5};
  for (int k = 0; k < 3; ++k) {
    grouped.SetNumber(k + 2, 1, values[k]);
    grouped.SetCellNumberFormat(k + 2, 1, LocalFormat("#,##0.00", grouped.Locale()));
  }
  const std::string french = PathOf("french.txt");
  std::string error;
  ASSERT_TRUE(WriteWorkbookFile(grouped, french, kFileTypeText, error)) << error;
  EXPECT_EQ(Slurp(french), "\xEF\xBB\xBFx\r\n1\xC2\xA0" "234,50\r\n1\xC2\xA0" "234\xC2\xA0" "567,25\r\n2,50\r\n");
  for (const char* reader : {"de_DE", "en_US"}) {
    IntlSeparators = Desktop(reader);
    for (const std::string& path : {french, Fixture("text_saved_on_french_desktop_grouped_numbers_read_as_text.txt")}) {
      TWorkbook back(1);
      if (Read(back, path, ';')) ExpectSameCells(grouped, back, path + " on " + reader);
    }
  }

  // Texts a user of a US desktop typed, which other desktops read as dates
  // of this year ("7.5.", "12.7.", "7/5", "12/7/", "3-4"), and "2,5", which
  // a comma desktop reads as a number.
  IntlSeparators = Desktop("en_US");
  TWorkbook texts(1);
  std::string typed = Slurp(Fixture("text_yearless_date_texts_read_as_this_years_dates.txt"));
  int row = 0;
  for (std::size_t at = 0; at < typed.size();) {
    const std::size_t end = typed.find("\r\n", at);
    const std::string line = typed.substr(at, end - at);
    at = end + 2;
    const std::size_t tab = line.find('\t');
    texts.SetText(++row, 1, line.substr(0, tab));
    texts.SetText(row, 2, line.substr(tab + 1));
  }
  texts.SetText(++row, 2, "2,5");
  texts.SetNumber(++row, 2, 1.25);
  const std::string tab = PathOf("us.txt"), csv = PathOf("us.csv");
  ASSERT_TRUE(WriteWorkbookFile(texts, tab, kFileTypeText, error)) << error;
  ASSERT_TRUE(WriteSheetSeparated(texts, csv, ';', error)) << error;
  EXPECT_NE(Slurp(tab).find("Kapitel\t'7.5.\r\nBruch\t'7/5\r\n"), std::string::npos) << Slurp(tab);
  EXPECT_NE(Slurp(csv).find("Spielstand;\"3-4\"\r\n;\"2,5\"\r\n;1.25\r\n"), std::string::npos) << Slurp(csv);
  for (const char* reader : {"de_DE", "sv_SE", "en_GB"}) {
    IntlSeparators = Desktop(reader);
    for (const std::string& path : {tab, csv}) {
      TWorkbook back(1);
      if (Read(back, path, ';')) ExpectSameCells(texts, back, path + " on " + reader);
    }
  }
  IntlSeparators = Desktop("de_DE");
  const bool english = LanguageEnglish != 0;
  LanguageEnglish = 1;
  TWorkbook old(1);
  std::string note;
  Read(old, Fixture("csv_point_desktop_text_2_5_read_as_number_on_comma_desktop.csv"), ';', &note);
  EXPECT_NE(note.find("The file shows decimal points and decimal commas in as many fields (1.25, 2,5)"),
            std::string::npos)
      << note;
  LanguageEnglish = english ? 1 : 0;
}

// A cell read: its number, or its text.
using TValue = std::variant<double, std::string>;

struct TReadCase {
  const char* File;   // a fixture, or a file made of `Bytes`
  std::string Bytes;  // when not empty
  char Separator;     // for a .csv
  const char* On;     // the reading desktop
  int Col;            // the column read, from row 2 on
  std::vector<TValue> Cells;
  std::vector<std::string> NoteHolds;  // empty: no note
  char LinesShow = 0;
};

// Other desktops' and programs' exports: dates in the file's own order
// (decided by the fields, the desktop only where they leave it open, and
// told), year-first dates on every desktop, blanks and Indian grouping,
// a no-break space before '%', a file split at another separator named.
TEST_F(DesktopFiles, OtherDesktopsExportsReadByTheirOwnFields) {
  const double dec11 = DateSerial(2026, 12, 11), dec25 = DateSerial(2026, 12, 25), jan2 = DateSerial(2027, 1, 2);
  const double feb1 = DateSerial(2027, 2, 1), dec31 = DateSerial(2026, 12, 31), nov12 = DateSerial(2026, 11, 12);
  const std::string french = "text_french_export_day_first_dates_read_month_first_on_us_desktop.txt";
  const std::string us = "text_us_dates_read_day_first_on_british_desktop.txt";
  const std::string japanese = "csv_japanese_slash_dates_read_as_text.csv";
  const std::string indian = "text_indian_grouping_read_as_text.txt";
  const std::string blanks = "tab_text_french_grouping_ascii_blanks.txt";
  const std::vector<TValue> frenchDates{dec11, dec25, jan2}, usDates{feb1, dec11, dec31};
  const std::vector<TValue> indianValues{1234567.89, 1000000.0, -123456.5};
  const std::vector<TValue> japaneseDates{dec11, DateSerial(2026, 3, 10), DateSerial(2026, 5, 2),
                                          DateSerial(2026, 1, 1)};
  const std::vector<TReadCase> cases = {
      {french.c_str(), "", 0, "en_US", 1, frenchDates, {}},
      {french.c_str(), "", 0, "ja_JP", 1, frenchDates, {}},
      {us.c_str(), "", 0, "en_GB", 1, usDates, {}},
      {us.c_str(), "", 0, "fr_FR", 1, usDates, {}},
      {us.c_str(), "", 0, "de_DE", 1, usDates, {}},
      {japanese.c_str(), "", ',', "ja_JP", 4, japaneseDates, {}},
      {japanese.c_str(), "", ',', "de_DE", 4, japaneseDates, {}},
      {japanese.c_str(), "", ',', "en_US", 2, {2.5, -0.25, 1e-7, 0.75}, {}},
      {japanese.c_str(), "", ',', "de_DE", 5, {"1.5 kg", "2,5 l", 7.5, "x"}, {}},
      {japanese.c_str(), "", ';', "de_DE", 1, {"a,2.5,1234.5,2026/12/11,1.5 kg"}, {}, ','},
      {indian.c_str(), "", 0, "hi_IN", 2, indianValues, {}},
      {indian.c_str(), "", 0, "de_DE", 2, indianValues, {}},
      {blanks.c_str(), "", 0, "en_US", 1, {1234.5, 1234567.25, 2.5}, {}},
      {blanks.c_str(), "", 0, "ru_RU", 1, {1234.5, 1234567.25, 2.5}, {}},
      // Blanks between digits that group nothing keep the fields texts.
      {"blank_texts.txt", "x\r\n12 34\r\n1 2 3\r\n1 234\r\n", 0, "fr_FR", 1, {"12 34", "1 2 3", "1 234"}, {}},
      {"percent.txt", "x\r\n12,5\xC2\xA0%\r\n7,5\xE2\x80\xAF%\r\n1,5\r\n", 0, "en_US", 1, {0.125, 0.075, 1.5}, {}},
      // Fields that leave the order open: the desktop's, and the note says so.
      {"open.txt",
       "x\r\n02/01/2027\r\n12/11/2026\r\n",
       0,
       "en_GB",
       1,
       {jan2, nov12},
       {"does not show whether its dates name the day or the month first (02/01/2027)", "the day first"}},
      {"open.txt", "x\r\n02/01/2027\r\n12/11/2026\r\n", 0, "en_US", 1, {feb1, dec11}, {"the month first"}},
      // A year-first desktop takes its long date's order: the month first
      // in Japan, the day first in Luxembourg (Austria, Sweden).
      {"open.txt",
       "x\r\n02/01/2027\r\n12/11/2026\r\n",
       0,
       "ja_JP",
       1,
       {feb1, dec11},
       {"the month first, as the session's long date has it."}},
      {"open.txt",
       "x\r\n02/01/2027\r\n12/11/2026\r\n",
       0,
       "de_LU",
       1,
       {jan2, nov12},
       {"the day first, as the session's long date has it."}},
      // A column whose fields leave the order open, named: in the order the
      // other columns show, or the session's where they show both (its
      // two-digit years counted whatever their mark: as on a '/' desktop,
      // 06-03-2026 is 6 March on a '.' one).
      {"tab_text_dates_beside_month_first_datetimes_read_month_first.txt",
       "",
       0,
       "en_GB",
       1,
       {DateSerial(2026, 1, 2), DateSerial(2026, 3, 4)},
       {"Column A does not show whether its dates name the day or the month first (01/02/2026): they were read "
        "with the month first, as the file's other columns show."}},
      {"csv_column_without_own_order_read_in_other_columns_order_silently.csv",
       "",
       ';',
       "de_DE",
       3,
       {DateSerial(2026, 3, 2), DateSerial(2026, 5, 4)},
       {"Column C does not show whether its dates name the day or the month first (02/03/2026), and the file's "
        "other columns show both orders: they were read with the day first, as the session's short date has it."}},
      {"csv_same_file_another_day_on_dot_and_slash_desktops.csv",
       "",
       ';',
       "en_GB",
       2,
       {DateSerial(2026, 3, 6)},
       {"Column B does not show whether its dates name the day or the month first (06-03-2026), and the file's "
        "other columns show both orders: they were read with the day first"}},
      {"csv_same_file_another_day_on_dot_and_slash_desktops.csv",
       "",
       ';',
       "de_DE",
       2,
       {DateSerial(2026, 3, 6)},
       {"Column B does not show whether its dates name the day or the month first (06-03-2026)"}},
      // Date fields that are no dates in the order decided stay texts, counted.
      {"mixed.txt",
       "x\r\n25/12/2026\r\n13/01/2027\r\n12/31/2026\r\n31/02/2027\r\n",
       0,
       "en_US",
       1,
       {dec25, DateSerial(2027, 1, 13), "12/31/2026", "31/02/2027"},
       {"2 fields written like dates are no dates with the day first and were kept as texts (such as 12/31/2026)"}},
      // Times as "h:mm AM/PM" formats show them, alone and after a date.
      {"ampm.txt",
       "t\r\n2:30 PM\r\n12/11/2026 12:15 am\r\n25/12/2026 11:59:30 p.m.\r\n",
       0,
       "de_DE",
       1,
       {14.5 / 24, nov12 + 0.25 / 24, dec25 + (23 * 3600 + 59 * 60 + 30) / 86400.0},
       {}},
      {"iso.csv",
       "d,v\r\n2026.12.11,1\r\n2026/12/25 10:30,2\r\n2027-01-02,3\r\n",
       ',',
       "en_US",
       1,
       {dec11, dec25 + 0.4375, jan2},
       {}},
  };
  IntlSeparators = Desktop("en_US");
  const bool english = LanguageEnglish != 0;
  LanguageEnglish = 1;
  for (const TReadCase& c : cases) {
    const std::string path = c.Bytes.empty() ? Fixture(c.File) : PathOf(c.File);
    if (!c.Bytes.empty()) Spit(path, c.Bytes);
    IntlSeparators = Desktop(c.On);
    const std::string what = std::string(c.File) + " on " + c.On;
    TWorkbook book(1);
    std::string note;
    TSeparatorSeen shown;
    if (!Read(book, path, c.Separator, &note, &shown)) continue;
    for (std::size_t k = 0; k < c.Cells.size(); ++k) {
      const TCell* cell = book.Cell(static_cast<int>(k) + 2, c.Col);
      ASSERT_NE(cell, nullptr) << what << " row " << k + 2;
      if (const double* number = std::get_if<double>(&c.Cells[k])) {
        EXPECT_EQ(cell->Kind, TCellKind::Number) << what << " row " << k + 2 << ": " << cell->Text;
        EXPECT_DOUBLE_EQ(cell->Number, *number) << what << " row " << k + 2;
      } else {
        EXPECT_EQ(cell->Kind, TCellKind::Text) << what << " row " << k + 2;
        EXPECT_EQ(cell->Text, std::get<std::string>(c.Cells[k])) << what << " row " << k + 2;
      }
    }
    if (c.NoteHolds.empty()) {
      EXPECT_EQ(note, "") << what;
    }
    for (const std::string& part : c.NoteHolds) EXPECT_NE(note.find(part), std::string::npos) << what << ": " << note;
    if (c.Separator != 0) {
      EXPECT_EQ(shown.Separator, c.LinesShow) << what;
    }
  }
  LanguageEnglish = english ? 1 : 0;
}

// A cell of the sheet: its number, or its text.
void ExpectCell(const TWorkbook& book, int row, int col, const TValue& expected, const std::string& what) {
  const TCell* cell = book.Cell(row, col);
  ASSERT_NE(cell, nullptr) << what << " row " << row << " column " << col;
  if (const double* number = std::get_if<double>(&expected)) {
    EXPECT_EQ(cell->Kind, TCellKind::Number) << what << " row " << row << " column " << col << ": " << cell->Text;
    EXPECT_NEAR(cell->Number, *number, 1e-9) << what << " row " << row << " column " << col;
  } else {
    EXPECT_EQ(cell->Kind, TCellKind::Text) << what << " row " << row << " column " << col;
    EXPECT_EQ(cell->Text, std::get<std::string>(expected)) << what << " row " << row << " column " << col;
  }
}

// Other programs' exports and texts of other desktops, as they were found
// read wrongly: a ';' file with decimal commas read at commas is named with
// the number the separator cuts (2,5 read as 2 and 5), at another separator
// likewise; each column's dates in the order its own fields show (dates day
// first beside date-times month first, as LibreOffice writes them on an
// Indian desktop), the session's where the whole file leaves it open, and
// said; dates without their year ("7.5." typed on one desktop, "7/5" on
// another) stay the texts they are, said, and the file saved in place is
// given back.
TEST_F(DesktopFiles, OtherProgramsExportsReadAsTheyMeanOrAreNamed) {
  const double feb1 = DateSerial(2027, 2, 1), dec11 = DateSerial(2026, 12, 11), dec31 = DateSerial(2026, 12, 31);
  const double apr3 = DateSerial(2026, 4, 3);
  const bool english = LanguageEnglish != 0;
  LanguageEnglish = 1;
  // The separator the lines show where the one chosen cuts their numbers.
  const std::string cut = Fixture("csv_semicolon_decimal_commas_cut_when_separator_is_comma.csv");
  const std::pair<char, TSeparatorSeen> separators[] = {
      {',', {';', "2,5"}}, {'.', {';', "12.5"}}, {'\t', {';', ""}}, {';', {0, ""}}};
  for (const char* desktop : {"de_DE", "en_US"}) {
    IntlSeparators = Desktop(desktop);
    for (const auto& [separator, seen] : separators) {
      const std::string what = std::string("cut at '") + separator + "' on " + desktop;
      TWorkbook book(1);
      TSeparatorSeen shown;
      std::string note;
      if (!Read(book, cut, separator, &note, &shown)) continue;
      EXPECT_EQ(shown.Separator, seen.Separator) << what;
      EXPECT_EQ(shown.CutNumber, seen.CutNumber) << what;
      if (separator != ';') continue;
      const std::vector<TValue> rows[] = {{2.5, 1234567.0, feb1, feb1, "1.5 kg"},
                                          {-7.25, 12.0, dec11, dec11, 1067.0},
                                          {0.125, 1000000.0, dec31, dec31, 7.5},
                                          {1234.75, 3.0, apr3, apr3, "12.5"}};
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) ExpectCell(book, r + 2, c + 1, rows[r][static_cast<std::size_t>(c)], what);
      }
      EXPECT_NE(note.find("was kept as a text, as more of the file's fields show decimal commas (12.5)."),
                std::string::npos)
          << what << ": " << note;
    }
  }
  // Each column in its own order; the whole file's order only where a
  // column leaves it open, said.
  const std::string indian = Fixture("csv_libreoffice_hi_IN_dates_day_first_datetimes_month_first.csv");
  const std::string open = Fixture("tab_text_all_dates_ambiguous_month_first.txt");
  for (const char* desktop : {"de_DE", "en_GB", "en_US"}) {
    IntlSeparators = Desktop(desktop);
    const std::string what = std::string("on ") + desktop;
    TWorkbook book(1);
    std::string note;
    if (!Read(book, indian, ',', &note)) continue;
    const double dates[] = {feb1, dec11, dec31, apr3};
    const double times[] = {14.5 / 24, 8.25 / 24, (23 + 59 / 60.0) / 24, 0.25};
    for (int r = 0; r < 4; ++r) {
      ExpectCell(book, r + 2, 3, dates[r], what);
      ExpectCell(book, r + 2, 4, dates[r] + times[r], what);
    }
    EXPECT_EQ(note.find("first"), std::string::npos) << what << ": " << note;
    const bool monthFirst = std::string_view(desktop) == "en_US";
    const std::string copy = PathOf(std::string("open_") + desktop + ".txt");
    std::filesystem::copy_file(open, copy);
    TWorkbook ambiguous(1);
    if (!Read(ambiguous, copy, 0, &note)) continue;
    ExpectCell(ambiguous, 2, 2, monthFirst ? DateSerial(2026, 2, 1) : DateSerial(2026, 1, 2), what);
    ExpectCell(ambiguous, 5, 2, monthFirst ? DateSerial(2026, 11, 12) : DateSerial(2026, 12, 11), what);
    EXPECT_NE(note.find("The file does not show whether its dates name the day or the month first (02/01/2026): "
                        "they were read with " +
                        std::string(monthFirst ? "the month first" : "the day first")),
              std::string::npos)
        << what << ": " << note;
    std::string error;
    TTextSaveCheck proof;
    EXPECT_TRUE(SaveSheetText(ambiguous, copy, TabTextDialect(kFileTypeText), error, &proof, true))
        << what << ": " << error << TextSaveReason(proof, true);
    EXPECT_EQ(Slurp(copy), Slurp(open)) << what;
  }
  // Dates without their year stay texts on every desktop, said where the
  // desktop writes dates so.
  const std::string yearless = Fixture("text_yearless_date_texts_read_as_this_years_dates.txt");
  const char* texts[] = {"7.5.", "7/5", "12.7.", "12/7/", "3-4"};
  const std::pair<const char*, const char*> told[] = {
      {"de_DE",
       "2 fields written like dates without their year were kept as texts, as the file does not say the year "
       "(such as 7.5.)."},
      {"en_US",
       "2 fields written like dates without their year were kept as texts, as the file does not say the year "
       "(such as 7/5)."},
      {"de_AT",
       "1 field written like a date without its year was kept as a text, as the file does not say the year "
       "(3-4)."},
      {"sv_SE", "(3-4)."}};
  for (const auto& [desktop, sentence] : told) {
    IntlSeparators = Desktop(desktop);
    const std::string copy = PathOf(std::string("yearless_") + desktop + ".txt");
    std::filesystem::copy_file(yearless, copy);
    TWorkbook book(1);
    std::string note;
    if (!Read(book, copy, 0, &note)) continue;
    for (int r = 0; r < 5; ++r) ExpectCell(book, r + 2, 2, texts[r], desktop);
    EXPECT_NE(note.find(sentence), std::string::npos) << desktop << ": " << note;
    std::string error;
    TTextSaveCheck proof;
    EXPECT_TRUE(SaveSheetText(book, copy, TabTextDialect(kFileTypeText), error, &proof, true))
        << desktop << ": " << error << TextSaveReason(proof, true);
    EXPECT_EQ(Slurp(copy), Slurp(yearless)) << desktop;
  }
  // Texts in quotes tell nothing of the order of the dates beside them, in
  // the open and in the save's read-back alike: Ctrl+S gives the file back.
  IntlSeparators = Desktop("en_US");
  const std::string quoted = PathOf("quoted.csv"), bytes = "d\r\n\"13/12/2026\"\r\n02/03/2026\r\n";
  Spit(quoted, bytes);
  TWorkbook book(1);
  std::string note, error;
  TTextSaveCheck proof;
  if (Read(book, quoted, ',', &note)) {
    ExpectCell(book, 2, 1, "13/12/2026", "quoted");
    ExpectCell(book, 3, 1, DateSerial(2026, 2, 3), "quoted");
    EXPECT_TRUE(SaveSheetText(book, quoted, Csv(','), error, &proof, true)) << error << TextSaveReason(proof, true);
    EXPECT_EQ(Slurp(quoted), bytes);
  }
  LanguageEnglish = english ? 1 : 0;
}

struct TTypedCase {
  const char* Name;
  std::string Bytes;  // the file as another program or desktop wrote it
  char Separator;     // for a .csv
  const char* On;     // the desktop that opens, types and saves
  int Row, Col;
  std::string Typed;
  std::string Saved;  // the file after Ctrl+S
};

// A date typed into an opened file is saved in the file's own date form, a
// number in its decimal mark; every other byte stays.
TEST_F(DesktopFiles, ATypedDateIsSavedInTheFilesOwnForm) {
  const std::vector<TTypedCase> cases = {
      {"pandas.csv", "date,value\n2026-12-11,1.5\n2026-12-12,2.5\n", ',', "en_US", 4, 1, "12/13/2026",
       "date,value\n2026-12-11,1.5\n2026-12-12,2.5\n2026-12-13,\n"},
      {"french.txt", "Datum\tWert\r\n11/12/2026\t1,5\r\n25/12/2026\t2,5\r\n", 0, "en_US", 4, 1, "1/2/2027",
       "Datum\tWert\r\n11/12/2026\t1,5\r\n25/12/2026\t2,5\r\n02/01/2027\t\r\n"},
      {"us.txt", "date\tvalue\r\n12/31/2026\t1\r\n", 0, "de_DE", 2, 1, "13.12.2026",
       "date\tvalue\r\n12/13/2026\t1\r\n"},
      {"japanese.csv", "d,v\n2026/12/11,2.5\n", ',', "de_DE", 3, 1, "1.2.2027", "d,v\n2026/12/11,2.5\n2027/02/01,\n"},
      {"grouped.txt", "x\r\n1 234,50\r\n1 234 567,25\r\n", 0, "fr_FR", 4, 1, "3,75",
       "x\r\n1 234,50\r\n1 234 567,25\r\n3,75\r\n"},
      // A file without dates takes its first in the form every desktop reads.
      {"no_dates.txt", "x\r\n1,5\r\n", 0, "fr_FR", 3, 1, "11/12/2026", "x\r\n1,5\r\n2026-12-11\r\n"},
  };
  for (const TTypedCase& c : cases) {
    const std::string path = PathOf(c.Name);
    Spit(path, c.Bytes);
    IntlSeparators = Desktop(c.On);
    TWorkbook book(1);
    if (!Read(book, path, c.Separator)) continue;
    book.SetEntry(c.Row, c.Col, c.Typed);
    const TTextDialect dialect = c.Separator != 0 ? Csv(c.Separator) : TabTextDialect(kFileTypeText);
    std::string error;
    TTextSaveCheck proof;
    EXPECT_TRUE(SaveSheetText(book, path, dialect, error, &proof, true))
        << c.Name << ": " << error << TextSaveReason(proof, true);
    EXPECT_EQ(Slurp(path), c.Saved) << c.Name;
  }
}

}  // namespace
}  // namespace kvx::workbook
