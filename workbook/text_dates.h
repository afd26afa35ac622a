// The dates of text files (tab-separated text, comma-separated values):
// which order each column's dates are written in, decided from what its
// own date fields show (as a file's decimal mark is, text_numbers.h), so
// that a file's dates read the same on every desktop, or the note after
// the open says where the desktop decided; the fields read by that
// decision; and a date written in a file's own form.
//
// A date field is a date alone or a date, a blank and a time of day
// ("14:30", "14:30:15", "14:30:15.25", "2:30 PM"), the date in one of two shapes with
// '/', '.' or '-' between its numbers (the same mark twice):
// - year first: a four-digit year, the month, the day ("2026-12-11",
//   "2026/12/11", "2026.12.11"): the same on every desktop;
// - year last: two numbers of one or two digits, then a four-digit year
//   ("11/12/2026", "11.12.2026", "12-11-2026"), or a two-digit year where
//   the mark is the session's date separator ("11.12.26" on a desktop
//   writing dates with points). Which of the two numbers is the day is the
//   file's to say: a first number above 12 settles the day first, a second
//   one above 12 the month first; a field with a two-digit year says so
//   whatever its mark, though only the session's makes it a date.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/globals.h"
#include "workbook/number_format.h"

namespace kvx::workbook {

// A field written like a date: its numbers as they stand.
struct TDateField {
  bool YearFirst = false;
  char Separator = '/';
  int First = 0, Second = 0;  // year first: month and day; year last: the two numbers before the year
  int Year = 0;               // a two-digit year read as typed: below 30 this century, else the last
  bool TwoDigitYear = false;
  double Time = 0.0;  // the time of day, days
  int TimeParts = 0;  // 0 none, 2 hours and minutes, 3 with seconds
};

// The field as a date field (blanks around it allowed), nothing when it is
// not written like one. `sessionSeparator`: the session's date separator,
// the only one with which a two-digit year makes a date.
std::optional<TDateField> DateFieldOf(std::string_view field, char sessionSeparator);

// The serial (days since 30 December 1899, the time of day as its
// fraction) of a date field whose year-last numbers stand in `yearLast`
// order (day first or month first); nothing when that is no date (a month
// above 12, 31 February, a year outside 1 to 9999).
std::optional<double> DateFieldSerial(const TDateField& field, TShortDateOrder yearLast);

// The format of a cell read from a date field: the session's short date,
// with the time of day as typed ("hh:mm", "hh:mm:ss").
std::string DateFieldFormat(const TDateField& field, const TFormatLocale& session);

// The form of a text file's dates: the order of the numbers of its
// year-last dates (day first or month first), and the form its most
// frequent date fields have, in which a date written into it is written.
// Separator 0: the file has no date fields.
struct TDateForm {
  TShortDateOrder YearLast = TShortDateOrder::DayMonthYear;
  bool YearFirst = false;
  char Separator = 0;
};

// Year first with '-', "2026-12-11": the form every desktop reads alike.
inline constexpr TDateForm kYearFirstDates{TShortDateOrder::DayMonthYear, true, '-'};

// What the date fields of a file show of the order of their day and
// month, added one by one, column by column. A year-last field whose first
// number is above 12 (and second not) counts for the day first, one whose
// second number is above 12 (and first not) for the month first, whatever
// its mark; one the session reads as a date whose two numbers are
// different and both at most 12 leaves the order open.
class TDateEvidence {
 public:
  // `sessionSeparator`: the session's date separator, the only one with
  // which a two-digit year makes a date (DateFieldOf).
  explicit TDateEvidence(char sessionSeparator) : sessionSeparator_(sessionSeparator) {}
  // `column` from 0.
  void Add(std::string_view field, std::size_t column);

  // What the fields of one column show; the first field of each kind.
  struct TColumnFields {
    std::uint64_t DayFirst = 0, MonthFirst = 0, Open = 0;
    std::string DayExample, MonthExample, OpenExample;
    // The column's fields settle its order: more count for one than the other.
    bool Settled() const { return DayFirst != MonthFirst; }
  };
  // Each column from 0 to the last that holds year-last date fields.
  const std::vector<TColumnFields>& Columns() const { return columns_; }
  // The same for the whole file.
  const TColumnFields& File() const { return file_; }
  // The shape and mark of the file's most frequent date fields (those the
  // session reads as dates), year first on a tie; separator 0 for none.
  TDateForm Shape() const;

 private:
  char sessionSeparator_;
  std::uint64_t shapes_[2][3] = {};  // [year first][separator '/', '.', '-']
  TColumnFields file_;
  std::vector<TColumnFields> columns_;
};

// How a file's dates were read: each column in the order its own fields
// settle; a column they leave open (as many count for each order, none
// included) in the order every column that settles one shows, or where
// those show both orders or none, in the session's (TFormatLocale::
// DayMonthOrder: its short date's, its long date's on a desktop whose short
// date is year first). The form the file's dates are written in has that
// order for its year-last dates. The note names the columns so read, the
// order and who decided it, and counts the date fields that are no dates in
// their column's order, kept as texts.
struct TDateReading {
  TDateForm Form;                        // YearLast: the order of the columns left open
  std::vector<TShortDateOrder> Columns;  // the order of each column from 0
  // The year-last order of the column `column` (from 0).
  TShortDateOrder OrderOf(std::size_t column) const {
    return column < Columns.size() ? Columns[column] : Form.YearLast;
  }
  char SessionSeparator = '.';
  // The columns (from 0) whose fields leave the order open, read in
  // Form.YearLast; whether no column settles one (the whole file leaves it
  // open); whether the session decided, and by its long date.
  std::vector<std::size_t> OpenColumns;
  bool WholeFile = false;
  bool BySession = false;
  bool LongDate = false;
  // The first field leaving the order open (of the file where the whole
  // file does, else of the first open column), or the first counting for
  // each order where as many count for each.
  std::string OpenExample, DayFirstExample, MonthFirstExample;
  std::uint64_t KeptAsText = 0;
  std::string KeptExample;
  TShortDateOrder KeptOrder = TShortDateOrder::DayMonthYear;  // the order the first kept field is no date in
  // Fields that are dates without their year as the session types them
  // ("7.5.", "12/7"), kept as texts (TYearless).
  std::uint64_t YearlessKept = 0;
  std::string YearlessExample;
};

// The reading of the fields `evidence` saw in the session `session`.
TDateReading DateReadingOf(const TDateEvidence& evidence, const TFormatLocale& session);

// The columns whose fields leave the order open with the order they were
// read in and who decided it, the date fields kept as texts and the dates
// without their year kept as texts (interface language; empty when nothing
// is to say).
std::string DateNote(const TDateReading& reading);

// The date or time a text shows where every desktop and every other
// program reading it takes it for that very value: a date with a
// four-digit year whose order no reader can take otherwise (year first;
// with points, the day first, as the program's own "dd.mm.yyyy" and every
// desktop that writes dates with points have it; with '/' or '-', day and
// month that only one order makes a date, or that are the same), perhaps
// with a time of day after a blank ("01.01.1895", "2026-12-11 10:30"); or
// a time of day alone ("12:30", "12:30:15"). Serial as DateFieldSerial;
// nothing for any other text ("7.5.", "11/12/2026", "01.01.26", "12").
struct TShownValue {
  double Serial = 0.0;
  bool Date = false;  // a date, with the time of day where TimeParts > 0
  int TimeParts = 0;  // 0 none, 2 hours and minutes, 3 with seconds
};
std::optional<TShownValue> ValueTheTextShows(std::string_view text);

// A date (and its time of day, to the second) year first with '-':
// "2026-12-11", "2026-12-11 10:30:00" with `withTime`; a time that rounds
// to midnight starts the next day. Empty for a serial outside the years 1
// to 9999.
std::string YearFirstDateText(double serial, bool withTime);

// The text `text` (what a cell whose value is the serial `value` shows or
// is typed as) with its leading date written in `form` ("12/11/2026 10:30"
// as "2026-12-11 10:30"): day and month with two digits, the year with
// four. Unchanged when it does not start with a date field that stands for
// the value's day, or the form has no separator.
std::string InDateForm(std::string text, double value, const TDateForm& form, char sessionSeparator);

}  // namespace kvx::workbook
