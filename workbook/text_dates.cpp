/*
 * Recognises dates and times written in text fields and decides how a file's dates are read.
 * DateFieldShape parses a field's shape: two numbers and a year around one repeated mark, perhaps
 * followed by a time of day. TDateEvidence::Add counts these shapes, and the evidence for day or
 * month first, per column and for the whole file. DateReadingOf turns the counts, with the
 * session's locale, into a form, an order per column and examples that DateNote words in German or
 * English. ValueTheTextShows reads one text without any evidence, YearFirstDateText writes a
 * serial year first, and InDateForm rewrites a date text in a chosen form.
 */
#include "workbook/text_dates.h"

#include <cmath>

#include "platform/number_text.h"
#include "workbook/cell_reference.h"
#include "workbook/number_format.h"
#include "workbook/text_numbers.h"

namespace kvx::workbook {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The digits from `at` as a number; `at` moves past them and `count` says
// how many there were (at most 4 are taken, more make count 5).
int DigitsAt(std::string_view text, std::size_t& at, int& count) {
  int value = 0;
  count = 0;
  while (at < text.size() && Digit(text[at])) {
    // Only the first four digits make the value, but every digit is counted: "12345" gives 1234
    // with count 5 and `at` past all five, so callers wanting 1, 2 or 4 digits reject it.
    if (++count <= 4) value = value * 10 + (text[at] - '0');
    ++at;
  }
  return value;
}

// A time of day after a date: hours (one or two digits, below 24), ':',
// two digits of minutes, perhaps ':' and two digits of seconds with a
// fraction after '.' or ','; the half of the day after it ("2:30 PM", hours
// up to 12). Days, and how many parts it has.
bool TimeOfDay(std::string_view text, double& days, int& parts) {
  const int half = internal::CutDayHalf(text);
  std::size_t at = 0;
  int count = 0;
  int hours = DigitsAt(text, at, count);
  if (half != 0) {
    if (hours > 12) return false;
    // 12-hour clock: hours % 12 turns 12 into 0 and half 2 adds 12, so with half 2 "2:30" gives 14
    // and "12:30" stays 12, while with any other non-zero half "12:30" gives 0.
    hours = hours % 12 + (half == 2 ? 12 : 0);
  }
  // The hours must have one or two digits and be followed directly by ':': "9:05" and "09:05"
  // pass, "009:05" does not.
  if (count < 1 || count > 2 || hours > 23 || at >= text.size() || text[at] != ':') return false;
  ++at;
  const int minutes = DigitsAt(text, at, count);
  if (count != 2 || minutes > 59) return false;
  double seconds = 0.0;
  // Hours and minutes make 2 parts; seconds raise it to 3, which DateFieldFormat turns into a
  // format with seconds.
  parts = 2;
  if (at < text.size() && text[at] == ':') {
    ++at;
    const int whole = DigitsAt(text, at, count);
    if (count != 2 || whole > 59) return false;
    seconds = whole;
    parts = 3;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
      const std::size_t from = ++at;
      while (at < text.size() && Digit(text[at])) ++at;
      if (at == from) return false;
      // The fraction's digits are read as a number below one, so ",25" and ".25" both add a
      // quarter second.
      const auto fraction = ReadNumber("0." + std::string(text.substr(from, at - from)));
      if (!fraction) return false;
      seconds += fraction->Number;
    }
  }
  // Anything left over after the time makes the text no time at all.
  if (at != text.size()) return false;
  // Example: "14:30" gives (14 * 3600 + 30 * 60) / 86400 = 0.6041666... of a day.
  days = (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
  return true;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap years: 2024 and 2000 give February 29 days, 1900 gives 28. The month must be 1
  // to 12 for the table lookup.
  if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0)) return 29;
  return kDays[month - 1];
}

bool ValidDate(int year, int month, int day) {
  // The month test comes before DaysInMonth, and && stops at the first failure, so the table is
  // never indexed with a month outside 1 to 12.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// '/' is 0, '.' is 1, and '-', the only other mark DateFieldShape lets through, is 2: the index
// into the evidence's shape counts and into Shape's mark table.
int SeparatorIndex(char separator) { return separator == '/' ? 0 : separator == '.' ? 1 : 2; }

// Day and month of a year-last field in `order`.
void DayAndMonth(const TDateField& field, TShortDateOrder order, int& day, int& month) {
  // A year-first field reads month then day in any order; a year-last field reads day first only
  // for DayMonthYear, so MonthDayYear and YearMonthDay both take its first number as the month.
  const bool monthFirst = field.YearFirst || order != TShortDateOrder::DayMonthYear;
  month = monthFirst ? field.First : field.Second;
  day = monthFirst ? field.Second : field.First;
}

// The field as a date field, a two-digit year with any mark.
std::optional<TDateField> DateFieldShape(std::string_view text) {
  text = Trimmed(text);
  // "1/2/26" is the shortest; a date and a time with a long fraction the longest.
  if (text.size() < 6 || text.size() > 48 || !Digit(text[0])) return std::nullopt;
  // The first number has one, two or four digits, then comes the mark:
  // most fields of a file are no dates and end here.
  std::size_t mark = 1;
  while (mark < 5 && Digit(text[mark])) ++mark;
  // The scan stops after at most four digits, at index 5 at the latest, which the minimum length
  // of 6 keeps readable; a first number of three, or of five or more digits, is refused here.
  if (mark == 3 || mark == 5 || (text[mark] != '/' && text[mark] != '.' && text[mark] != '-')) return std::nullopt;
  std::size_t at = 0;
  int firstDigits = 0, secondDigits = 0, thirdDigits = 0;
  const int first = DigitsAt(text, at, firstDigits);
  TDateField field;
  field.Separator = text[at++];
  const int second = DigitsAt(text, at, secondDigits);
  // The second mark must repeat the first: "1/2-2026" is no date.
  if (at >= text.size() || text[at] != field.Separator) return std::nullopt;
  ++at;
  const int third = DigitsAt(text, at, thirdDigits);
  // Year first needs four digits, then one or two, then one or two ("2026-3-7"); year last needs
  // one or two digits twice, then a year of four or two digits.
  if (firstDigits == 4 && secondDigits >= 1 && secondDigits <= 2 && thirdDigits >= 1 && thirdDigits <= 2) {
    field.YearFirst = true;
    field.Year = first;
    field.First = second;
    field.Second = third;
  } else if (firstDigits >= 1 && firstDigits <= 2 && secondDigits >= 1 && secondDigits <= 2 &&
             (thirdDigits == 4 || thirdDigits == 2)) {
    field.First = first;
    field.Second = second;
    field.Year = third;
    if (thirdDigits == 2) {
      field.TwoDigitYear = true;
      // Two-digit years below 30 fall in the 2000s and the rest in the 1900s: "1/2/26" is 2026 and
      // "1/2/85" is 1985.
      field.Year += third < 30 ? 2000 : 1900;
    }
  } else {
    return std::nullopt;
  }
  if (at == text.size()) return field;
  // A date may end at the year, or be followed by spaces and a time of day; any other character
  // after the year refuses the field.
  if (text[at] != ' ') return std::nullopt;
  if (!TimeOfDay(Trimmed(text.substr(at)), field.Time, field.TimeParts)) return std::nullopt;
  return field;
}

}  // namespace

std::optional<TDateField> DateFieldOf(std::string_view text, char sessionSeparator) {
  std::optional<TDateField> field = DateFieldShape(text);
  // A two-digit year counts only with the session's own mark; a sessionSeparator of 0 matches no
  // mark that DateFieldShape accepts, so then every two-digit year is refused.
  if (field && field->TwoDigitYear && field->Separator != sessionSeparator) return std::nullopt;
  return field;
}

std::optional<double> DateFieldSerial(const TDateField& field, TShortDateOrder yearLast) {
  int day = 0, month = 0;
  DayAndMonth(field, yearLast, day, month);
  // Example: "31/12/2025" is valid read as DayMonthYear but gives none as MonthDayYear, since
  // there is no month 31. The time of day is then added as a fraction of a day.
  if (!ValidDate(field.Year, month, day)) return std::nullopt;
  return DateSerial(field.Year, month, day) + field.Time;
}

void TDateEvidence::Add(std::string_view text, std::size_t column) {
  const std::optional<TDateField> field = DateFieldShape(text);
  if (!field) return;
  // A two-digit year makes a date only with the session's mark; its
  // numbers tell the order whatever the mark, so that a file is judged
  // alike on every desktop.
  const bool date = !field->TwoDigitYear || field->Separator == sessionSeparator_;
  // Only fields that count as dates vote for the file's form, indexed by year first and by mark.
  if (date) ++shapes_[field->YearFirst ? 1 : 0][SeparatorIndex(field->Separator)];
  // A year-first field has a fixed order and so says nothing about day against month.
  if (field->YearFirst) return;
  const int a = field->First, b = field->Second;
  // First number over 12 means day first ("25/3/2025"), second over 12 means month first
  // ("3/25/2025"); both 12 or less and different leaves the order open ("3/4/2025"), counted only
  // for real dates; equal numbers ("5/5/2025") read alike either way and are skipped.
  const bool day = a > 12 && b <= 12, month = b > 12 && a <= 12, open = date && a <= 12 && b <= 12 && a != b;
  if (!day && !month && !open) return;
  // The column's counts grow on demand. Each vote goes both to its column and to the whole file,
  // and the first field of each kind is kept, trimmed, as the example.
  if (columns_.size() <= column) columns_.resize(column + 1);
  for (TColumnFields* fields : {&columns_[column], &file_}) {
    if (day) {
      if (fields->DayFirst++ == 0) fields->DayExample.assign(Trimmed(text));
    } else if (month) {
      if (fields->MonthFirst++ == 0) fields->MonthExample.assign(Trimmed(text));
    } else if (fields->Open++ == 0) {
      fields->OpenExample.assign(Trimmed(text));
    }
  }
}

TDateForm TDateEvidence::Shape() const {
  TDateForm form;
  std::uint64_t most = 0;
  static constexpr char kSeparators[] = {'/', '.', '-'};
  // Year first wins a tie: it reads alike everywhere.
  for (int yearFirst = 1; yearFirst >= 0; --yearFirst) {
    for (int s = 0; s < 3; ++s) {
      // Strict > keeps the first maximum met, so among equal counts '/' wins over '.', and '.'
      // over '-'. With no counts at all, the form stays as default-constructed.
      if (shapes_[yearFirst][s] <= most) continue;
      most = shapes_[yearFirst][s];
      form.YearFirst = yearFirst == 1;
      form.Separator = kSeparators[s];
    }
  }
  return form;
}

namespace {

TShortDateOrder SettledOrder(const TDateEvidence::TColumnFields& fields) {
  // Equal counts go to month first.
  return fields.DayFirst > fields.MonthFirst ? TShortDateOrder::DayMonthYear : TShortDateOrder::MonthDayYear;
}

}  // namespace

TDateReading DateReadingOf(const TDateEvidence& evidence, const TFormatLocale& session) {
  TDateReading reading;
  reading.Form = evidence.Shape();
  reading.SessionSeparator = session.Date;
  const std::vector<TDateEvidence::TColumnFields>& columns = evidence.Columns();
  // The orders the columns that settle one show.
  bool dayFirst = false, monthFirst = false;
  for (const TDateEvidence::TColumnFields& fields : columns) {
    if (!fields.Settled()) continue;
    (SettledOrder(fields) == TShortDateOrder::DayMonthYear ? dayFirst : monthFirst) = true;
  }
  // WholeFile: no column settles an order. BySession: either none settles, or the settled columns
  // disagree; then the session's day-month order decides, otherwise the single order the settled
  // columns show.
  reading.WholeFile = !dayFirst && !monthFirst;
  reading.BySession = dayFirst == monthFirst;
  // LongDate makes the note speak of the session's long date instead of its short date; it is set
  // only when the session's date order is year first.
  reading.LongDate = reading.BySession && session.DateOrder == TShortDateOrder::YearMonthDay;
  if (!reading.BySession) {
    reading.Form.YearLast = dayFirst ? TShortDateOrder::DayMonthYear : TShortDateOrder::MonthDayYear;
  } else {
    reading.Form.YearLast = session.DayMonthOrder() == TShortDateOrder::DayMonthYear ? TShortDateOrder::DayMonthYear
                                                                                     : TShortDateOrder::MonthDayYear;
  }
  // Every column starts with the file's order and settled columns take their own; unsettled
  // columns with open or day-first fields are listed for the note.
  reading.Columns.assign(columns.size(), reading.Form.YearLast);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const TDateEvidence::TColumnFields& fields = columns[c];
    if (fields.Settled()) {
      reading.Columns[c] = SettledOrder(fields);
    } else if (fields.Open > 0 || fields.DayFirst > 0) {
      reading.OpenColumns.push_back(c);
    }
  }
  if (reading.OpenColumns.empty()) return reading;
  // The example: the first field leaving the order open, or where none
  // does, the first counting for each order.
  const TDateEvidence::TColumnFields& shown =
      reading.WholeFile ? evidence.File() : columns[reading.OpenColumns.front()];
  // A tie shows two examples, one for each order, instead of the open example: for the whole file
  // when it has any day-first field, and for a column when it has no open field.
  const bool tie = reading.WholeFile ? shown.DayFirst > 0 : shown.Open == 0;
  if (tie) {
    reading.DayFirstExample = shown.DayExample;
    reading.MonthFirstExample = shown.MonthExample;
  } else {
    reading.OpenExample = shown.OpenExample;
  }
  return reading;
}

namespace {

// The columns (from 0) as the note names them: "C", "B and C", "B, C and
// E"; more than four as the first three and how many more.
std::string OpenColumnList(const std::vector<std::size_t>& columns, bool english) {
  // Example: columns 1, 2 and 4 give "B, C and E"; six columns 0 to 5 give "A, B, C and 3 more";
  // exactly four columns are all named.
  const std::size_t named = columns.size() > 4 ? 3 : columns.size();
  std::string list;
  for (std::size_t k = 0; k < named; ++k) {
    if (k > 0) list += k + 1 == columns.size() ? (english ? " and " : " und ") : ", ";
    // Columns are counted from 0 here and from 1 by ColumnLetters.
    list += ColumnLetters(static_cast<int>(columns[k]) + 1);
  }
  if (named < columns.size()) {
    const std::string more = WholeNumberText(static_cast<std::int64_t>(columns.size() - named));
    list += english ? " and " + more + " more" : " und " + more + " weitere";
  }
  return list;
}

// The session's date whose order of day and month was taken, in the note.
std::string SessionDateText(const TDateReading& reading, bool english) {
  return english ? (reading.LongDate ? "the session's long date" : "the session's short date")
                 : (reading.LongDate ? "das lange Datum der Sitzung" : "das Kurzdatum der Sitzung");
}

// Where the order of the columns left open was taken from, in the note.
std::string OpenColumnsNote(const TDateReading& reading, const std::string& order, const std::string& example,
                            bool english) {
  const bool one = reading.OpenColumns.size() == 1;
  const std::string columns = OpenColumnList(reading.OpenColumns, english);
  const std::string session = SessionDateText(reading, english);
  // Here BySession means that the settled columns disagree, since at least one settled; the note
  // then says that the session's date decided.
  if (english) {
    return (one ? "Column " + columns + " does not show whether its"
                : "Columns " + columns + " do not show whether their") +
           " dates name the day or the month first" + example +
           (reading.BySession ? ", and the file's other columns show both orders: they were read with " + order +
                                    ", as " + session + " has it."
                              : ": they were read with " + order + ", as the file's other columns show.");
  }
  return (one ? "Die Spalte " + columns + " zeigt" : "Die Spalten " + columns + " zeigen") +
         " nicht, ob ihre Daten den Tag oder den Monat zuerst nennen" + example +
         (reading.BySession ? ", und die übrigen Spalten der Datei zeigen beide Reihenfolgen: sie wurden wie " +
                                  session + " " + order + " gelesen."
                            : ": sie wurden wie die übrigen Spalten der Datei " + order + " gelesen.");
}

std::string DateOrderText(TShortDateOrder order, bool english) {
  const bool dayFirst = order == TShortDateOrder::DayMonthYear;
  return english ? (dayFirst ? "the day first" : "the month first")
                 : (dayFirst ? "mit dem Tag zuerst" : "mit dem Monat zuerst");
}

}  // namespace

std::string DateNote(const TDateReading& reading) {
  // LanguageEnglish picks the language for the whole note.
  const bool english = LanguageEnglish != 0;
  const std::string order = DateOrderText(reading.Form.YearLast, english);
  std::string note;
  if (!reading.OpenColumns.empty()) {
    // A day-first example is set only where DateReadingOf chose the tie, so it picks the
    // parenthesis: "(25/3/2025, 3/25/2025)" or "(3/4/2025)".
    const bool tie = !reading.DayFirstExample.empty();
    const std::string example = tie ? " (" + reading.DayFirstExample + ", " + reading.MonthFirstExample + ")"
                                    : " (" + reading.OpenExample + ")";
    // Where some columns settled, the note names the open columns; otherwise it speaks of the
    // whole file.
    if (!reading.WholeFile) {
      note = OpenColumnsNote(reading, order, example, english);
    } else if (english) {
      note = (tie ? "The file shows dates with the day first and dates with the month first in as many fields"
                  : "The file does not show whether its dates name the day or the month first") +
             example + ": they were read with " + order + ", as " + SessionDateText(reading, english) + " has it.";
    } else {
      note = (tie ? "Die Datei zeigt Daten mit dem Tag zuerst und Daten mit dem Monat zuerst in gleich vielen Feldern"
                  : "Die Datei zeigt nicht, ob ihre Daten den Tag oder den Monat zuerst nennen") +
             example + ": sie wurden wie " + SessionDateText(reading, english) + " " + order + " gelesen.";
    }
  }
  if (const std::uint64_t kept = reading.KeptAsText; kept > 0) {
    const std::string count = WholeNumberText(static_cast<std::int64_t>(kept));
    const std::string example = KeptExampleText(kept, reading.KeptExample, english);
    const std::string keptOrder = DateOrderText(reading.KeptOrder, english);
    // Each further part is joined with a space only after earlier text, so any of the three parts
    // may also stand alone.
    if (!note.empty()) note += " ";
    if (english) {
      note += count +
              (kept == 1 ? " field written like a date is no date" : " fields written like dates are no dates") +
              " with " + keptOrder + (kept == 1 ? " and was kept as a text" : " and were kept as texts") + example;
    } else {
      note += count + (kept == 1 ? " Feld in Datumsform ist " : " Felder in Datumsform sind ") + keptOrder +
              (kept == 1 ? " kein Datum und blieb Text" : " keine Daten und blieben Texte") + example;
    }
  }
  if (const std::uint64_t kept = reading.YearlessKept; kept > 0) {
    const std::string count = WholeNumberText(static_cast<std::int64_t>(kept));
    const std::string example = KeptExampleText(kept, reading.YearlessExample, english);
    if (!note.empty()) note += " ";
    if (english) {
      note += count +
              (kept == 1 ? " field written like a date without its year was kept as a text"
                         : " fields written like dates without their year were kept as texts") +
              ", as the file does not say the year" + example;
    } else {
      note +=
          count +
          (kept == 1 ? " Feld in Datumsform ohne Jahr blieb Text" : " Felder in Datumsform ohne Jahr blieben Texte") +
          ", da die Datei das Jahr nicht nennt" + example;
    }
  }
  return note;
}

std::string DateFieldFormat(const TDateField& field, const TFormatLocale& session) {
  const std::string date = ShortDateCode(session);
  // TimeParts 0 is a date alone, 3 adds seconds, and any other value adds hours and minutes.
  return field.TimeParts == 0 ? date : date + (field.TimeParts == 3 ? " hh:mm:ss" : " hh:mm");
}

std::optional<TShownValue> ValueTheTextShows(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || !Digit(text[0])) return std::nullopt;
  TShownValue shown;
  // A time of day alone.
  double days = 0.0;
  // A text without a space that reads as a time gives just the fraction of a day, with Date left
  // false.
  if (text.find(' ') == std::string_view::npos && TimeOfDay(text, days, shown.TimeParts)) {
    shown.Serial = days;
    return shown;
  }
  // No separator counts for a two-digit year: such a year is no year of
  // its own.
  const std::optional<TDateField> field = DateFieldOf(text, 0);
  if (!field) return std::nullopt;
  std::optional<double> serial;
  // A year-first or dotted date is read day first only; a '/' or '-' date counts where just one
  // order is valid or both agree: "25/3/2025" is 25 March, "5/5/2025" agrees, and "3/4/2025" is
  // refused.
  if (field->YearFirst || field->Separator == '.') {
    serial = DateFieldSerial(*field, TShortDateOrder::DayMonthYear);
  } else {
    const auto dayFirst = DateFieldSerial(*field, TShortDateOrder::DayMonthYear);
    const auto monthFirst = DateFieldSerial(*field, TShortDateOrder::MonthDayYear);
    if (dayFirst && monthFirst && *dayFirst != *monthFirst) return std::nullopt;
    serial = dayFirst ? dayFirst : monthFirst;
  }
  if (!serial) return std::nullopt;
  shown.Serial = *serial;
  shown.Date = true;
  shown.TimeParts = field->TimeParts;
  return shown;
}

std::string YearFirstDateText(double serial, bool withTime) {
  if (!std::isfinite(serial)) return {};
  double day = std::floor(serial);
  long long seconds = 0;
  if (withTime) {
    // Seconds are rounded to whole ones; a fraction that rounds up to 86400 carries over to
    // 00:00:00 of the next day instead of writing 24:00:00.
    seconds = std::llround((serial - day) * 86400.0);
    if (seconds >= 86400) {
      day += 1.0;
      seconds -= 86400;
    }
  }
  int year = 0, month = 0, dayOfMonth = 0;
  // Days outside the years 1 to 9999 give an empty text.
  if (day < DateSerial(1, 1, 1) || day > DateSerial(9999, 12, 31)) return {};
  SerialToDate(day, year, month, dayOfMonth);
  // Digits placed into a buffer: the tables write many.
  char text[20] = "0000-00-00 00:00:00";
  // put writes `digits` digits, right to left and zero-padded, at `at` in the fixed "0000-00-00
  // 00:00:00" layout: year 2025, month 3, day 7 give "2025-03-07".
  const auto put = [&text](std::size_t at, int value, int digits) {
    for (int k = digits - 1; k >= 0; --k, value /= 10)
      text[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
  };
  put(0, year, 4);
  put(5, month, 2);
  put(8, dayOfMonth, 2);
  // The first 10 characters hold the date, and all 19 hold date and time.
  if (!withTime) return std::string(text, 10);
  const int s = static_cast<int>(seconds);
  put(11, s / 3600, 2);
  put(14, s / 60 % 60, 2);
  put(17, s % 60, 2);
  return std::string(text, 19);
}

std::string InDateForm(std::string text, double value, const TDateForm& form, char sessionSeparator) {
  // Without a chosen mark, a text starting with a digit, or a finite value, there is nothing to
  // rewrite and the text comes back as given.
  if (form.Separator == 0 || text.empty() || !Digit(text.front()) || !std::isfinite(value)) return text;
  const std::size_t blank = text.find(' ');
  // Only the part before the first space is the date; the rest, such as a time, is appended
  // unchanged.
  const std::string_view token = std::string_view(text).substr(0, blank);
  const std::optional<TDateField> field = DateFieldOf(token, sessionSeparator);
  if (!field) return text;
  const double day = std::floor(value);
  // The text is rewritten only where it names the value's day in one order or the other, so a text
  // that merely looks like a date keeps its form.
  const bool standsForValue = DateFieldSerial(*field, TShortDateOrder::DayMonthYear) == day ||
                              DateFieldSerial(*field, TShortDateOrder::MonthDayYear) == day;
  int year = 0, month = 0, dayOfMonth = 0;
  SerialToDate(day, year, month, dayOfMonth);
  if (!standsForValue || year < 1) return text;
  const std::string yyyy = ZeroPaddedText(year, 4);
  const std::string mark(1, form.Separator);
  std::string date;
  // Example: "3/4/2025 14:30" with a value on 4 March 2025 names it month first; a form with '.'
  // and DayMonthYear turns it into "04.03.2025 14:30".
  if (form.YearFirst) {
    date = yyyy + mark + TwoDigits(month) + mark + TwoDigits(dayOfMonth);
  } else if (form.YearLast == TShortDateOrder::DayMonthYear) {
    date = TwoDigits(dayOfMonth) + mark + TwoDigits(month) + mark + yyyy;
  } else {
    date = TwoDigits(month) + mark + TwoDigits(dayOfMonth) + mark + yyyy;
  }
  return date + text.substr(token.size());
}

}  // namespace kvx::workbook
