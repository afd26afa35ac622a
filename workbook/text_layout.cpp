#include "workbook/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/ascii_case.h"
#include "workbook/number_format.h"
#include "workbook/text_evidence.h"
#include "workbook/text_numbers.h"
#include "workbook/workbook.h"

namespace kvx::workbook {

namespace {

// The characters of a line end, by TLineEnd.
std::string_view EndText(TLineEnd end) {
  static constexpr std::string_view kEnds[] = {"", "\r\n", "\n", "\r"};
  return kEnds[static_cast<std::size_t>(end)];
}

bool NumericValue(const TCell& cell) {
  return cell.Kind == TCellKind::Number || (cell.Kind == TCellKind::Formula && cell.Result == TFormulaResult::Number);
}

// The separators and date orders of the desktops whose typed forms a text
// written for other programs is judged under: decimal mark, grouping mark,
// date separator, time separator, English names, short date order.
constexpr TShortDateOrder kDayFirst = TShortDateOrder::DayMonthYear;
constexpr TShortDateOrder kMonthFirst = TShortDateOrder::MonthDayYear;
constexpr TShortDateOrder kYearFirst = TShortDateOrder::YearMonthDay;
const TFormatLocale kDesktopForms[] = {
    {',', '.', '.', ':', false, kDayFirst},   // German, Russian
    {'.', '\'', '.', ':', false, kDayFirst},  // Swiss
    {',', ' ', '/', ':', false, kDayFirst},   // French
    {',', ' ', '-', ':', false, kYearFirst},  // Swedish
    {',', '.', '-', ':', false, kDayFirst},   // Dutch
    {'.', ',', '/', ':', true, kMonthFirst},  // US
    {'.', ',', '/', ':', true, kDayFirst},    // British, Indian
    {'.', ',', '/', ':', true, kYearFirst},   // Japanese
    {'.', ',', '-', ':', true, kMonthFirst},
};

// How a text cell reads back when written as it stands.
enum class TTextReading : std::uint8_t {
  Plain,       // as the same text: it has a character no number, date or time has
  Itself,      // as the same text, on every desktop
  ShownValue,  // as the date or time it shows (ValueTheTextShows)
  OtherValue,  // on some desktop as a number, another date, a formula or another text
};

// The characters a number, date or time typed on some desktop is made of:
// digits, signs, marks, the exponent, the blank and the apostrophe, and
// the three characters above ASCII that group thousands (the no-break
// spaces U+00A0 and U+202F, the typographic apostrophe U+2019). A text
// with any other character (a letter, the degree sign) reads as itself.
bool OnlyNumberOrDateCharacters(std::string_view text) {
  static constexpr auto kAscii = [] {
    std::array<bool, 128> allowed{};
    for (const char ch : std::string_view("0123456789+-.,/:' %eE")) allowed[static_cast<unsigned char>(ch)] = true;
    return allowed;
  }();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char ch = bytes[i];
    if (ch < 0x80) {
      if (!kAscii[ch]) return false;
    } else if (ch == 0xC2 && i + 1 < n && bytes[i + 1] == 0xA0) {
      i += 1;
    } else if (ch == 0xE2 && i + 2 < n && bytes[i + 1] == 0x80 && (bytes[i + 2] == 0xAF || bytes[i + 2] == 0x99)) {
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// The text without the half of the day it ends with ("2:30 PM", "9:15
// a.m."), and whether it had one; a text that ends otherwise as it is.
std::string_view WithoutDayHalf(std::string_view text, bool& half) {
  half = false;
  const char last = text.back();
  if (last != 'm' && last != 'M' && last != '.') return text;
  half = internal::CutDayHalf(text) != 0;
  return text;
}

// How the text reads back written bare. A text typed as a text (the
// apostrophe the user typed, TCellStyle::QuotePrefix) that shows a date or
// a time would read back as that value, which it is not: it reads
// otherwise, as does a time with the half of the day ("2:30 PM"), which
// every reader takes for a time.
TTextReading HowTextReads(std::string_view text, const TFormatLocale& writer, bool typedAsText) {
  if (text.empty()) return TTextReading::Itself;
  // A formula, and a text led by the apostrophe the readers drop.
  if (text[0] == '\'' || (text[0] == '=' && text.size() > 1 && text[1] != '=')) return TTextReading::OtherValue;
  bool half = false;
  std::string_view body = text;
  if (!OnlyNumberOrDateCharacters(text)) {
    // A time with the half of the day has the letters of its half.
    body = WithoutDayHalf(text, half);
    if (!half || !OnlyNumberOrDateCharacters(body)) return TTextReading::Plain;
  }
  if (body.find_first_of("0123456789") == std::string_view::npos) return TTextReading::Itself;
  if (!half && ValueTheTextShows(text)) return typedAsText ? TTextReading::OtherValue : TTextReading::ShownValue;
  if (FieldNumber(text, '.', true) || FieldNumber(text, ',', true)) return TTextReading::OtherValue;
  for (const char separator : {'.', '/', '-'}) {
    if (DateFieldOf(text, separator)) return TTextReading::OtherValue;
  }
  if (ParseTypedEntry(text, writer).Kind != TTypedEntry::TKind::Text) return TTextReading::OtherValue;
  for (const TFormatLocale& desktop : kDesktopForms) {
    if (ParseTypedEntry(text, desktop).Kind != TTypedEntry::TKind::Text) return TTextReading::OtherValue;
  }
  return TTextReading::Itself;
}

// A number as the writer formats it: digits, a leading sign, one decimal
// mark `decimal` at most.
bool PlainNumberText(std::string_view text, char decimal) {
  if (text.empty()) return false;
  bool mark = false, digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch >= '0' && ch <= '9') {
      digit = true;
    } else if (ch == decimal && !mark) {
      mark = true;
    } else if (!(ch == '-' && i == 0)) {
      return false;
    }
  }
  return digit;
}

// A text in double quotes, its quotes doubled.
std::string QuotedText(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

}  // namespace

bool TextReadsAsAValue(std::string_view text, const TFormatLocale& locale) {
  const TTextReading reading = HowTextReads(text, locale, false);
  return reading == TTextReading::ShownValue || reading == TTextReading::OtherValue;
}

std::string SeparatedField(const std::string& text, char separator) {
  if (text.find_first_of(std::string{separator, '"', '\n', '\r'}) == std::string::npos) return text;
  return QuotedText(text);
}

// ------------------------------------------------------------------ writer

TTextSheetWriter::TTextSheetWriter(const TWorkbook& book, int sheet, const TTextDialect& dialect, char decimal)
    : book_(book),
      sheet_(sheet),
      data_(book.SheetData(sheet)),
      dialect_(dialect),
      source_(book.TextSource()),
      sourceDialect_(source_.SheetId != 0 && source_.Separator == dialect.Separator &&
                     source_.Quoting == dialect.Quoting),
      keeps_(sourceDialect_ && data_.Id == source_.SheetId),
      locale_(book.Locale()) {
  book.EnsureCalculated();
  if (keeps_ || decimal != 0) {
    locale_.Decimal = keeps_ ? source_.Decimal : decimal;
    locale_.Thousands = GroupingMark(locale_.Decimal);
  }
  // A new comma-separated file whose separator is the decimal mark takes
  // the other mark: a number in quotes would read as a text.
  if (!keeps_ && dialect.Quoting && locale_.Decimal == dialect.Separator) {
    locale_.Decimal = GroupingMark(locale_.Decimal);
    locale_.Thousands = GroupingMark(locale_.Decimal);
  }
  // A file without dates of its own, and a new file, take them in the
  // form every desktop reads alike.
  dates_ = keeps_ && source_.Dates.Separator != 0 ? source_.Dates : kYearFirstDates;
  for (std::uint32_t style = 0; style < book.StyleCount() && !typedAsText_; ++style) {
    typedAsText_ = book.Style(style).QuotePrefix;
  }
  // Every line of a new file as wide as the widest; the rows added after
  // the lines of a file whose lines are all alike as wide as those.
  if (!keeps_) {
    width_ = data_.LastCol();
  } else {
    for (const TTextLine& line : data_.TextLines) {
      if (line.Fields == 0) continue;
      if (width_ != 0 && width_ != static_cast<int>(line.Fields)) {
        width_ = 0;
        break;
      }
      width_ = static_cast<int>(line.Fields);
    }
  }
}

bool TTextSheetWriter::TypedAsText(const TCell& cell) const {
  return typedAsText_ && cell.Kind == TCellKind::Text && book_.Style(cell.Style).QuotePrefix;
}

TFormatClass TTextSheetWriter::Shown(const TCell& cell) const {
  if (shownByStyle_.size() <= cell.Style) shownByStyle_.resize(book_.StyleCount(), 0);
  signed char& known = shownByStyle_[cell.Style];
  if (known == 0) known = static_cast<signed char>(ClassifyFormat(book_.Style(cell.Style).NumberFormat)) + 1;
  return static_cast<TFormatClass>(known - 1);
}

int TTextSheetWriter::Rows() const {
  const int used = data_.LastRow();
  return keeps_ ? std::max(used, static_cast<int>(data_.TextLines.size())) : used;
}

int TTextSheetWriter::Fields(int row) const {
  if (!keeps_) return width_;
  const int used = data_.LastColForRow(row);
  if (row > static_cast<int>(data_.TextLines.size())) return std::max(used, width_);
  return std::max(used, static_cast<int>(data_.TextLines[static_cast<std::size_t>(row) - 1].Fields));
}

std::string TTextSheetWriter::CellText(int row, int col, TWrittenField& field) const {
  const TCell* cell = data_.CellAt(row, col);
  if (cell == nullptr) return {};
  std::string_view own;
  if (sourceDialect_ && source_.Of(*cell, own)) {
    field.FromFile = true;
    field.ShortestNumber =
        cell->Source == kSourceInContents && cell->Kind == TCellKind::Number && source_.Decimal == locale_.Decimal;
    return std::string(own);
  }
  if (cell->Kind == TCellKind::Empty) return {};
  const bool numeric = NumericValue(*cell);
  if (dialect_.Quoting) {
    // The entry of a number (a formula's value too), unformatted.
    if (numeric) {
      std::string entry = EntryTextForNumber(cell->Number, book_.Style(cell->Style).NumberFormat, locale_);
      return SeparatedField(NumberField(std::move(entry), *cell, field), dialect_.Separator);
    }
    return TextField(cell->Text, TypedAsText(*cell), field);
  }
  // The shortest text that reads back as the same number.
  if (dialect_.ValuesOnly && numeric) {
    std::string entry = EntryTextForNumber(cell->Number, std::string_view(), locale_);
    field.PlainNumber = PlainNumberText(entry, locale_.Decimal);
    return entry;
  }
  // A file that held formulas as their text keeps a changed one so too.
  if (keeps_ && cell->Kind == TCellKind::Formula) return book_.EntryOn(sheet_, row, col, locale_);
  if (numeric) return NumberField(book_.TextOn(sheet_, row, col, locale_), *cell, field);
  return TextField(book_.TextOn(sheet_, row, col, locale_), TypedAsText(*cell), field);
}

std::string TTextSheetWriter::DateText(const std::string& text, double serial, bool withTime) const {
  return keeps_ ? InDateForm(text, serial, dates_, locale_.Date) : YearFirstDateText(serial, withTime);
}

std::string TTextSheetWriter::NumberField(std::string text, const TCell& cell, TWrittenField& field) const {
  const TFormatClass shown = Shown(cell);
  if (shown == TFormatClass::Date || shown == TFormatClass::DateTime) {
    // A new file's dates year first, to the second where they show a time.
    std::string date = DateText(text, cell.Number, shown == TFormatClass::DateTime);
    if (date.empty()) return text;
    field.Date = date != text || keeps_;
    return date;
  }
  if (shown == TFormatClass::Time) return text;
  if (locale_.Thousands != ' ' || text.find(' ') == std::string::npos) {
    field.PlainNumber = PlainNumberText(text, locale_.Decimal);
    return text;
  }
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool grouping = text[i] == ' ' && i > 0 && i + 1 < text.size() && text[i - 1] >= '0' && text[i - 1] <= '9' &&
                          text[i + 1] >= '0' && text[i + 1] <= '9';
    out += grouping ? std::string_view("\xC2\xA0") : std::string_view(&text[i], 1);
  }
  return out;
}

std::string TTextSheetWriter::TextField(const std::string& text, bool typedAsText, TWrittenField& field) const {
  std::string written;
  switch (HowTextReads(text, locale_, typedAsText)) {
    case TTextReading::Plain:
      field.PlainText = true;
      break;
    case TTextReading::Itself:
      break;
    case TTextReading::ShownValue: {
      // A date shown reads back as that date: written in the file's date
      // form, as the date cells are; a time as it stands.
      const std::optional<TShownValue> value = ValueTheTextShows(text);
      if (!value->Date) break;
      written = DateText(text, value->Serial, value->TimeParts > 0);
      if (written.empty()) break;
      field.Date = true;
      return dialect_.Quoting ? SeparatedField(written, dialect_.Separator) : written;
    }
    case TTextReading::OtherValue:
      field.Marked = true;
      return dialect_.Quoting ? QuotedText(text) : "'" + text;
  }
  return dialect_.Quoting ? SeparatedField(text, dialect_.Separator) : text;
}

bool TTextSheetWriter::NumberFormatted(std::uint32_t style) const {
  if (generalByStyle_.size() <= style) generalByStyle_.resize(book_.StyleCount(), 0);
  signed char& general = generalByStyle_[style];
  if (general == 0) general = book_.Style(style).NumberFormat.empty() ? 1 : 2;
  return general == 2;
}

bool TTextSheetWriter::GivesFormatBack(const TCell& cell, std::string_view text) const {
  const std::string& format = book_.Style(cell.Style).NumberFormat;
  // The reader's format depends on the field's form, not on its digits.
  std::string& key = formatKey_;
  key.assign(reinterpret_cast<const char*>(&cell.Style), sizeof cell.Style);
  for (const char ch : text) key += ch >= '1' && ch <= '9' ? '0' : ch;
  if (const auto known = formatBack_.find(key); known != formatBack_.end()) return known->second;
  // As the text readers enter a field: a number in no format but a
  // percentage's, a date field in the session's short date, any other in
  // the format its typed entry suggests.
  const std::string value = dialect_.Quoting && text.starts_with('"') ? UnquotedField(text) : std::string(text);
  std::string back;
  if (const auto number = FieldNumber(value, locale_.Decimal)) {
    if (number->Percent) back = NumberEntry(value, *number, locale_.Decimal).SuggestedFormat;
  } else if (const auto date = DateFieldOf(value, book_.Locale().Date)) {
    back = DateFieldFormat(*date, book_.Locale());
  } else if (const TTypedEntry entry = ParseTypedEntry(value, locale_, TYearless::Text);
             entry.Kind == TTypedEntry::TKind::Number) {
    back = entry.SuggestedFormat;
  }
  return formatBack_.emplace(key, back == format).first->second;
}

TLineEnd TTextSheetWriter::End(int row) const {
  if (!keeps_) return TLineEnd::CrLf;
  const auto& lines = data_.TextLines;
  const bool last = row == Rows();
  if (row <= static_cast<int>(lines.size())) {
    const TLineEnd end = lines[static_cast<std::size_t>(row) - 1].End;
    return end == TLineEnd::None && !last ? source_.NewLineEnd : end;
  }
  // A row after the file's lines; the last one ends as the file's last did.
  return last && !lines.empty() && lines.back().End == TLineEnd::None ? TLineEnd::None : source_.NewLineEnd;
}

TWrittenText TTextSheetWriter::Write() const {
  TWrittenText written;
  const int rows = Rows();
  written.Lines.reserve(static_cast<std::size_t>(rows));
  // The cells' number formats are looked at where the book has formats, and
  // once for a run of cells of one style.
  const bool styled = book_.StyleCount() > 1;
  std::uint32_t lastStyle = 0;
  bool lastFormatted = false;
  for (int r = 1; r <= rows; ++r) {
    const int fields = Fields(r);
    const std::vector<TCell>* cells = styled && r <= static_cast<int>(data_.Rows.size()) ? &data_.Rows[r - 1] : nullptr;
    written.Lines.push_back(TWrittenLine{written.Fields.size(), static_cast<std::uint32_t>(fields), End(r)});
    for (int c = 1; c <= fields; ++c) {
      if (c > 1) written.Text += dialect_.Separator;
      TWrittenField field;
      const std::string cell = CellText(r, c, field);
      if (written.ZeroRow == 0 && cell.find('\0') != std::string::npos) {
        written.ZeroRow = r;
        written.ZeroCol = c;
      }
      // The number format of a cell in one: a text, and a number written
      // with its digits alone, read back in none (an empty cell's is
      // counted apart, WorkbookOnly; the program's default style has none).
      const TCell* at = cells != nullptr && c <= static_cast<int>(cells->size()) ? &(*cells)[c - 1] : nullptr;
      if (at != nullptr && at->Style != 0 && at->Kind != TCellKind::Empty) {
        if (at->Style != lastStyle) {
          lastStyle = at->Style;
          lastFormatted = NumberFormatted(lastStyle);
        }
        if (lastFormatted && (field.PlainNumber || !NumericValue(*at) || !GivesFormatBack(*at, cell))) {
          ++written.NumberFormats;
        }
      }
      field.Offset = written.Text.size();
      field.Length = static_cast<std::uint32_t>(cell.size());
      written.Text += cell;
      written.Fields.push_back(field);
    }
    written.Text += EndText(written.Lines.back().End);
  }
  return written;
}

// ------------------------------------------------------------------- check

bool TTextSaveCheck::Any() const {
  return !OtherSheet.empty() || Numbers > 0 || Formulas > 0 || Others > 0 || LineEnds || Encoding || LinesLeftOut > 0 ||
         FieldsLeftOut > 0 || DamagedAt != std::string_view::npos || SplitCells > 0 || NumberTexts > 0 ||
         DecimalTo != 0 || DateCells > 0 || ReadBack.Any();
}

namespace {

// A field as written, as the text it stands for.
std::string FieldValue(std::string_view written, const TTextDialect& dialect) {
  return dialect.Quoting && written.starts_with('"') ? UnquotedField(written) : std::string(written);
}

// The cells whose fields read otherwise with the decimal mark `to` than
// with the file's (blanks grouping as `check` says), and the first of them
// (the decimal mark the file written would be read with is not the file's).
void CountDecimalChange(const TWrittenText& written, const TTextDialect& dialect, char from, char to,
                        TTextSaveCheck& check) {
  check.DecimalTo = to;
  for (const TWrittenField& field : written.Fields) {
    // A text in quotes it does not need reads as a text with either mark.
    const std::string value = FieldValue(written.Field(field), dialect);
    if (check.QuotedTexts && written.Field(field).starts_with('"') &&
        value.find_first_of(std::string{dialect.Separator, '"', '\r', '\n'}) == std::string::npos) {
      continue;
    }
    const auto before = FieldNumber(value, from, check.BlankGroups);
    const auto after = FieldNumber(value, to, check.BlankGroups);
    if (before.has_value() == after.has_value() && (!before || before->Number == after->Number)) continue;
    if (check.DecimalCells++ == 0) check.DecimalCell = value;
  }
}

// Counts a cell of the file the sheet was read from that the user did not
// change and that is written otherwise than the file had it.
void JudgeFileCell(const TTextSource& source, const TCell* cell, std::string_view written, bool fromFile,
                   TTextSaveCheck& check) {
  std::string_view own;
  if (fromFile || cell == nullptr || !source.Of(*cell, own) || written == own) return;
  if (cell->Kind == TCellKind::Number) {
    if (check.Numbers++ == 0) check.NumberFrom.assign(own), check.NumberTo.assign(written);
  } else if (cell->Kind == TCellKind::Formula && !written.starts_with("=")) {
    ++check.Formulas;
  } else if (check.Others++ == 0) {
    check.OtherFrom.assign(own), check.OtherTo.assign(written);
  }
}

// Counts the changed number cells whose dates, written in the file's own
// form, read otherwise in the order the reader decides for their column
// (`dates`): only dates that stand for their cell's day in the other
// order, those InDateForm wrote in another order than their column's.
void CountDateChanges(const TWorkbook& book, const TTextDialect& dialect, const TWrittenText& written,
                      const TDateReading& dates, TTextSaveCheck& check) {
  const TSheetData& data = book.CurrentSheetData();
  for (std::size_t r = 0; r < written.Lines.size(); ++r) {
    const TWrittenLine& line = written.Lines[r];
    for (std::uint32_t c = 0; c < line.Fields; ++c) {
      const TWrittenField& field = written.Fields[line.FirstField + c];
      const TCell* cell = data.CellAt(static_cast<int>(r) + 1, static_cast<int>(c) + 1);
      if (field.FromFile || cell == nullptr || !NumericValue(*cell)) continue;
      const std::string value = FieldValue(written.Field(field), dialect);
      const auto date = DateFieldOf(value, dates.SessionSeparator);
      if (!date || date->YearFirst) continue;
      const double day = std::floor(cell->Number);
      const TShortDateOrder order = dates.OrderOf(c);
      const auto read = DateFieldSerial(*date, order);
      if (read && std::floor(*read) == day) continue;
      const auto otherRead =
          DateFieldSerial(*date, order == TShortDateOrder::DayMonthYear ? TShortDateOrder::MonthDayYear
                                                                        : TShortDateOrder::DayMonthYear);
      if (otherRead && std::floor(*otherRead) == day && check.DateCells++ == 0) check.DateCell = value;
    }
  }
}

// Judges the text written field by field: what any text must carry to read
// back as the sheet (CheckTextForm) and, with `overFile`, what of the file
// the sheet was read from it would not give back. What the writer knows of
// a field (TWrittenField) is taken as it is: a number it formatted counts
// for its decimal mark from where the mark stands, a text it marked or a
// date it wrote is not read again.
TTextSaveCheck JudgeWritten(const TWorkbook& book, const TTextDialect& dialect, const TTextSheetWriter& writer,
                            const TWrittenText& written, bool overFile) {
  TTextSaveCheck check;
  check.NumberFormats = written.NumberFormats;
  const TTextSource& source = book.TextSource();
  const TSheetData& data = book.CurrentSheetData();
  const std::vector<TTextLine>& lines = data.TextLines;
  const TFormatLocale& locale = writer.Locale();
  const std::string splitters{dialect.Separator, '\r', '\n'};
  TTextEvidence evidence(book.Locale().Date);
  // Texts in quotes that mark them where some field stands outside quotes.
  int quotedMarked = 0;
  std::string quotedExample;
  const auto rows = static_cast<int>(written.Lines.size());
  for (int r = 1; r <= rows; ++r) {
    const TWrittenLine& line = written.Lines[static_cast<std::size_t>(r) - 1];
    const bool fileLine = overFile && r <= static_cast<int>(lines.size());
    for (int c = 1; c <= static_cast<int>(line.Fields); ++c) {
      const TWrittenField& field = written.Fields[line.FirstField + static_cast<std::size_t>(c) - 1];
      const std::string_view text = written.Field(field);
      const bool quoted = dialect.Quoting && text.starts_with('"');
      if ((field.ShortestNumber || field.PlainNumber) && !quoted) {
        // A number as the writer or the file wrote it: its marks tell the
        // reader what they tell from its digits alone; it holds no date
        // (one mark at most) and no separator.
        evidence.AddShortestNumber(text, locale.Decimal);
        if (fileLine && !field.FromFile) JudgeFileCell(source, data.CellAt(r, c), text, false, check);
        continue;
      }
      const TCell* cell = data.CellAt(r, c);
      if (!field.FromFile && !dialect.Quoting && text.find_first_of(splitters) != std::string_view::npos) {
        ++check.SplitCells;
      }
      if (field.PlainText && !quoted) {
        // A text no reader takes for a number or a date counts for nothing.
        evidence.AddPlainText(text);
        if (fileLine) JudgeFileCell(source, cell, text, field.FromFile, check);
        continue;
      }
      // Quotes the field does not need mark a text.
      const std::string value = FieldValue(text, dialect);
      const bool marking = quoted && value.find_first_of(splitters + '"') == std::string::npos;
      if (field.Marked && cell != nullptr) {
        const std::string& meant = cell->Text;
        if (!dialect.Quoting) {
          if (check.MarkedTexts++ == 0) check.MarkedText = meant;
        } else if (marking) {
          if (quotedMarked++ == 0) quotedExample = meant;
        } else if (check.NumberTexts++ == 0) {
          // Quotes it needs for its separator mark nothing: it reads back as typed.
          check.NumberText = meant;
        }
      }
      if (field.Date && !field.FromFile && check.DatesWritten++ == 0) check.DateWritten.assign(text);
      evidence.Add(value, static_cast<std::size_t>(c) - 1, marking);
      if (fileLine) JudgeFileCell(source, cell, text, field.FromFile, check);
    }
    if (fileLine) {
      const TLineEnd had = lines[static_cast<std::size_t>(r) - 1].End;
      // The file's last line gets an end when rows follow it.
      if (line.End != had && !(had == TLineEnd::None && r < rows)) check.LineEnds = true;
    }
  }
  check.QuotedTexts = dialect.Quoting && evidence.QuotesMarkTexts();
  // Texts in quotes in a file of nothing but quoted fields read as typed;
  // elsewhere the quotes keep them texts.
  if (quotedMarked > 0 && !evidence.QuotesMarkTexts()) {
    if (check.NumberTexts == 0) check.NumberText = quotedExample;
    check.NumberTexts += quotedMarked;
  } else if (quotedMarked > 0) {
    check.MarkedTexts = quotedMarked;
    check.MarkedText = quotedExample;
  }
  // Whether blanks group, before the decimal change is counted by it.
  check.BlankGroups = evidence.Numbers().BlankGroups();
  const char mark = locale.Decimal == ',' ? ',' : '.';
  if (const char next = evidence.Numbers().Decimal(book.Locale().Decimal); next != mark) {
    CountDecimalChange(written, dialect, mark, next, check);
  }
  // No field shows the mark, and some number is another with the other one.
  if (evidence.Numbers().PointFields() == 0 && evidence.Numbers().CommaFields() == 0 &&
      !evidence.Numbers().Example().empty()) {
    check.UnshownDecimal = mark;
    check.UnshownExample = evidence.Numbers().Example();
  }
  check.Dates = DateReadingOf(evidence.Dates(), book.Locale());
  // A new file's dates are year first, read alike everywhere.
  if (writer.KeepsFileForm() && check.Dates.Form.Separator != 0) {
    CountDateChanges(book, dialect, written, check.Dates, check);
  }
  return check;
}

}  // namespace

TTextSaveCheck CheckTextSave(const TWorkbook& book, const TTextDialect& dialect) {
  if (book.TextSource().SheetId == 0 || book.CurrentSheetData().Id != book.TextSource().SheetId) {
    return CheckTextSave(book, dialect, TTextSheetWriter(book, book.Sheet(), dialect), TWrittenText{});
  }
  const TTextSheetWriter writer(book, book.Sheet(), dialect);
  return CheckTextSave(book, dialect, writer, writer.Write());
}

TTextSaveCheck CheckTextSave(const TWorkbook& book, const TTextDialect& dialect, const TTextSheetWriter& writer,
                             const TWrittenText& written) {
  const TTextSource& source = book.TextSource();
  if (source.SheetId == 0) return CheckTextForm(book, dialect, writer, written);
  if (book.CurrentSheetData().Id != source.SheetId) {
    TTextSaveCheck check;
    check.OtherSheet = book.SheetName(book.Sheet());
    check.LinesLeftOut = source.LinesLeftOut;
    check.FieldsLeftOut = source.FieldsLeftOut;
    check.DamagedAt = source.DamagedAt;
    return check;
  }
  TTextSaveCheck check = JudgeWritten(book, dialect, writer, written, true);
  check.LinesLeftOut = source.LinesLeftOut;
  check.FieldsLeftOut = source.FieldsLeftOut;
  check.DamagedAt = source.DamagedAt;
  std::string bytes;
  if (!TextFileBytesInForm(written.Text, book.TextForm(), bytes)) {
    check.Encoding = true;
    check.EncodingFrom = book.TextForm().Encoding;
    check.EncodingTo = TextBytesEncoding(bytes);
  }
  return check;
}

TTextSaveCheck CheckTextForm(const TWorkbook& book, const TTextDialect& dialect, const TTextSheetWriter& writer,
                             const TWrittenText& written) {
  return JudgeWritten(book, dialect, writer, written, false);
}

TCheckedText WriteCheckedText(const TWorkbook& book, const TTextDialect& dialect, bool overFile) {
  const auto checked = [&](char decimal) {
    TCheckedText text{TTextSheetWriter(book, book.Sheet(), dialect, decimal), {}, {}};
    text.Written = text.Writer.Write();
    text.Check = overFile ? CheckTextSave(book, dialect, text.Writer, text.Written)
                          : CheckTextForm(book, dialect, text.Writer, text.Written);
    return text;
  };
  TCheckedText first = checked(0);
  if (first.Writer.KeepsFileForm() || !first.Check.Any()) return first;
  TCheckedText other = checked(GroupingMark(first.Writer.Locale().Decimal));
  return other.Check.Any() ? first : other;
}

// ----------------------------------------------------------------- reasons

namespace {

const char* EncodingName(TTextEncoding encoding) {
  switch (encoding) {
    case TTextEncoding::Utf16:
      return "UTF-16";
    case TTextEncoding::Windows1252:
      return "Windows-1252";
    case TTextEncoding::Utf8:
      break;
  }
  return "UTF-8";
}

// The example after a count: ": a" after one, ", such as a" after more.
std::string Example(std::uint64_t n, bool english, const std::string& text) {
  return (n == 1 ? ": " : (english ? ", such as " : ", etwa ")) + ShownInReason(text);
}

// "n things would ...": the singular or plural clause after the count, with
// an example after it ("such as a → b") when given.
std::string Counted(std::uint64_t n, bool english, const char* germanOne, const char* germanMany,
                    const char* englishOne, const char* englishMany, const std::string& from = {},
                    const std::string& to = {}, bool example = false) {
  std::string clause =
      std::to_string(n) + " " + (english ? (n == 1 ? englishOne : englishMany) : (n == 1 ? germanOne : germanMany));
  if (example) {
    clause += n == 1 ? ": " : (english ? ", such as " : ", etwa ");
    clause += ShownInReason(from) + " → " + ShownInReason(to);
  }
  return clause;
}

}  // namespace

std::string TextSaveReason(const TTextSaveCheck& check, bool english) {
  std::vector<std::string> clauses;
  if (!check.OtherSheet.empty()) {
    clauses.push_back(english ? "the sheet \"" + check.OtherSheet +
                                    "\" would be written instead of the sheet read from "
                                    "the file"
                              : "das Blatt „" + check.OtherSheet +
                                    "“ würde anstelle des aus der Datei gelesenen Blatts geschrieben");
  }
  if (check.Numbers > 0) {
    clauses.push_back(Counted(check.Numbers, english, "Zahl würde anders geschrieben",
                              "Zahlen würden anders geschrieben", "number would be written differently",
                              "numbers would be written differently", check.NumberFrom, check.NumberTo, true));
  }
  if (check.Formulas > 0) {
    clauses.push_back(Counted(check.Formulas, english, "Formel würde als ihr Wert geschrieben",
                              "Formeln würden als ihre Werte geschrieben", "formula would be written as its value",
                              "formulas would be written as their values"));
  }
  if (check.Others > 0) {
    clauses.push_back(Counted(check.Others, english, "Zelle würde anders geschrieben",
                              "Zellen würden anders geschrieben", "cell would be written differently",
                              "cells would be written differently", check.OtherFrom, check.OtherTo, true));
  }
  if (check.SplitCells > 0) {
    clauses.push_back(Counted(check.SplitCells, english,
                              "Zelle enthält einen Tabulator oder Zeilenumbruch und würde als mehrere Zellen "
                              "zurückgelesen",
                              "Zellen enthalten Tabulatoren oder Zeilenumbrüche und würden als mehrere Zellen "
                              "zurückgelesen",
                              "cell holds a tab or a line break and would read back as more than one cell",
                              "cells hold tabs or line breaks and would read back as more than one cell each"));
  }
  if (check.NumberTexts > 0) {
    clauses.push_back(Counted(check.NumberTexts, english, "Text würde als Zahl zurückgelesen",
                              "Texte würden als Zahlen zurückgelesen", "text would read back as a number",
                              "texts would read back as numbers") +
                      Example(check.NumberTexts, english, check.NumberText));
  }
  if (check.DecimalTo != 0) {
    const bool commas = check.DecimalTo == ',';
    std::string clause =
        english ? std::string("the file's numbers would read with ") + (commas ? "decimal commas" : "decimal points")
                : std::string("die Zahlen der Datei würden mit ") + (commas ? "Dezimalkommas" : "Dezimalpunkten") +
                      " gelesen";
    if (check.DecimalCells > 0) {
      clause += (english ? ", which changes " : ", was ") +
                Counted(check.DecimalCells, english, "Zelle ändert", "Zellen ändert", "cell", "cells") +
                Example(check.DecimalCells, english, check.DecimalCell);
    }
    clauses.push_back(clause);
  }
  if (check.DateCells > 0) {
    clauses.push_back(Counted(check.DateCells, english, "Datum würde als ein anderes Datum oder als Text gelesen",
                              "Daten würden als andere Daten oder als Texte gelesen",
                              "date would read as another date or a text", "dates would read as other dates or texts") +
                      Example(check.DateCells, english, check.DateCell));
  }
  if (check.ReadBack.Any()) clauses.push_back(ReadBackClause(check.ReadBack, english));
  if (check.LineEnds) clauses.push_back(english ? "the line ends would change" : "die Zeilenenden würden sich ändern");
  if (check.Encoding) {
    const std::string to = EncodingName(check.EncodingTo);
    const std::string from = EncodingName(check.EncodingFrom);
    clauses.push_back(english ? "the text would be written in " + to + " instead of " + from
                              : "der Text würde in " + to + " statt in " + from + " geschrieben");
  }
  if (check.LinesLeftOut > 0) {
    clauses.push_back(
        Counted(check.LinesLeftOut, english, "Zeile jenseits der letzten Zeile des Tabellenblatts ginge verloren",
                "Zeilen jenseits der letzten Zeile des Tabellenblatts gingen verloren",
                "line beyond the sheet's last row would be lost", "lines beyond the sheet's last row would be lost"));
  }
  if (check.FieldsLeftOut > 0) {
    clauses.push_back(Counted(
        check.FieldsLeftOut, english, "Feld jenseits der letzten Spalte des Tabellenblatts ginge verloren",
        "Felder jenseits der letzten Spalte des Tabellenblatts gingen verloren",
        "field beyond the sheet's last column would be lost", "fields beyond the sheet's last column would be lost"));
  }
  if (check.DamagedAt != std::string_view::npos) {
    const std::string at = std::to_string(check.DamagedAt);
    clauses.push_back(english ? "the UTF-16 text, damaged from byte " + at +
                                    " on, would be written with � where it "
                                    "is not whole"
                              : "der ab Byte " + at +
                                    " beschädigte UTF-16-Text würde mit � geschrieben, wo er nicht "
                                    "ganz ist");
  }
  std::string reason;
  for (std::size_t k = 0; k < clauses.size(); ++k) {
    if (k > 0) reason += k + 1 == clauses.size() ? (english ? " and " : " und ") : ", ";
    reason += clauses[k];
  }
  return reason;
}

namespace {

// The page set-up a user sets: anything but the paper size and the
// distances of header and footer, which a file gives every sheet alike.
bool PageSetUp(const TWorkbook& book, int sheet, const TSheetData& data) {
  const TPageSetup plain;
  const TPageSetup& page = data.Page;
  const auto near = [](double a, double b) { return std::fabs(a - b) < 1e-6; };
  const bool options = page.LeftToRight != plain.LeftToRight || page.HCenter != plain.HCenter ||
                       page.VCenter != plain.VCenter || page.GridLines != plain.GridLines ||
                       page.NoColor != plain.NoColor || page.RowHeading != plain.RowHeading ||
                       page.ColHeading != plain.ColHeading;
  const bool margins = !near(page.LeftMargin, plain.LeftMargin) || !near(page.RightMargin, plain.RightMargin) ||
                       !near(page.TopMargin, plain.TopMargin) || !near(page.BottomMargin, plain.BottomMargin);
  const bool scale = page.Landscape || page.ScalePercent != plain.ScalePercent || page.FitToPages;
  const bool printed = !page.Header.empty() || !page.Footer.empty() || data.TitleRows || data.TitleCols ||
                       !data.RowBreaks.empty() || !data.ColBreaks.empty() || book.PrintArea(sheet).has_value();
  return options || margins || scale || printed;
}

}  // namespace

TWorkbookOnly WorkbookOnly(const TWorkbook& book, int sheet, const TTextSaveCheck& written) {
  TWorkbookOnly only;
  for (int s = 1; s <= book.NumSheets(); ++s) {
    if (s != sheet && book.SheetData(s).LastRow() > 0) ++only.OtherSheets;
  }
  const TSheetData& data = book.SheetData(sheet);
  const TTextSource& source = book.TextSource();
  // The format a cell of the file has by default: its own differences count.
  const TCellStyle& plain = book.Style(book.FileDefaultStyle());
  only.NumberFormats = written.NumberFormats;
  for (const std::vector<TCell>& row : data.Rows) {
    for (const TCell& cell : row) {
      // A tab text that holds the formula's text gives it back as typed.
      std::string_view own;
      if (cell.Kind == TCellKind::Formula &&
          !(source.SheetId == data.Id && !source.Quoting && source.Of(cell, own) && own.starts_with('='))) {
        ++only.Formulas;
      }
      if (cell.Style == 0 || cell.Style == book.FileDefaultStyle()) continue;
      // The number format shows in the text where the writer found so; the
      // rest of the format does not.
      const TCellStyle& style = book.Style(cell.Style);
      if (style.Alignment != plain.Alignment || style.Font != plain.Font || style.Borders != plain.Borders ||
          style.Pattern != plain.Pattern) {
        ++only.FormattedCells;
      }
      if (cell.Kind == TCellKind::Empty && !style.NumberFormat.empty()) ++only.NumberFormats;
    }
  }
  for (const auto& [col, width] : data.ColWidths) {
    if (std::fabs(width - data.DefaultColWidth) > 1e-6) ++only.Widths;
  }
  for (const auto& [row, height] : data.RowHeights) {
    if (std::fabs(height - data.DefaultRowHeight) > 1e-6) ++only.Heights;
  }
  only.HiddenRows = static_cast<int>(data.HiddenRows.size());
  only.HiddenCols = static_cast<int>(data.HiddenCols.size());
  only.FixedPanes = data.FixedRows > 0 || data.FixedCols > 0;
  only.Filter = data.AutoFilter.has_value() || !data.FilterColumns.empty();
  only.Protection = data.Protection.has_value();
  only.TabColor = data.TabColor.has_value();
  only.PageSetup = PageSetUp(book, sheet, data);
  for (const TDefinedName& name : book.Names()) {
    if (AsciiLower(name.Name) != "print_area") ++only.Names;
  }
  const TWorkbookFileProperties& properties = book.FileProperties();
  for (const std::string* text :
       {&properties.Title, &properties.Subject, &properties.Author, &properties.Manager, &properties.Company,
        &properties.Category, &properties.Keywords, &properties.Comments, &properties.Status}) {
    only.Properties = only.Properties || !text->empty();
  }
  only.Properties = only.Properties || !properties.Custom.empty();
  return only;
}

TWorkbookOnly WorkbookOnly(const TWorkbook& book, int sheet, const TTextDialect& dialect) {
  TTextSaveCheck written;
  written.NumberFormats = TTextSheetWriter(book, sheet, dialect).Write().NumberFormats;
  return WorkbookOnly(book, sheet, written);
}

std::string WorkbookOnlyList(const TWorkbookOnly& only, bool english) {
  std::vector<std::string> parts;
  const auto some = [&](int n, const char* germanOne, const char* germanMany, const char* englishOne,
                        const char* englishMany) {
    if (n > 0) parts.push_back(Counted(n, english, germanOne, germanMany, englishOne, englishMany));
  };
  const auto of = [&](int n, const char* german, const char* english1, const char* germanOne, const char* germanMany,
                      const char* englishOne, const char* englishMany) {
    if (n > 0) {
      parts.push_back((english ? english1 : german) +
                      Counted(n, english, germanOne, germanMany, englishOne, englishMany));
    }
  };
  const auto one = [&](bool there, const char* german, const char* englishText) {
    if (there) parts.push_back(english ? englishText : german);
  };
  if (only.Formulas > 0) {
    parts.push_back(Counted(only.Formulas, english, "Formel", "Formeln", "formula", "formulas") +
                    (english
                         ? " (the file holds " + std::string(only.Formulas == 1 ? "its value)" : "their values)")
                         : " (die Datei enthält " + std::string(only.Formulas == 1 ? "ihren Wert)" : "ihre Werte)")));
  }
  of(only.FormattedCells, "die Formate von ", "the formats of ", "Zelle", "Zellen", "cell", "cells");
  of(only.NumberFormats, "die Zahlenformate von ", "the number formats of ", "Zelle", "Zellen", "cell", "cells");
  of(only.Widths, "die Breiten von ", "the widths of ", "Spalte", "Spalten", "column", "columns");
  of(only.Heights, "die Höhen von ", "the heights of ", "Zeile", "Zeilen", "row", "rows");
  some(only.HiddenRows, "ausgeblendete Zeile", "ausgeblendete Zeilen", "hidden row", "hidden rows");
  some(only.HiddenCols, "ausgeblendete Spalte", "ausgeblendete Spalten", "hidden column", "hidden columns");
  one(only.FixedPanes, "die fixierten Bereiche", "the frozen panes");
  one(only.Filter, "den Filter", "the filter");
  one(only.Protection, "den Blattschutz", "the sheet's protection");
  one(only.TabColor, "die Farbe des Blattregisters", "the tab colour");
  one(only.PageSetup, "die Seiteneinrichtung", "the page set-up");
  some(only.OtherSheets, "weiteres Tabellenblatt mit Zellen", "weitere Tabellenblätter mit Zellen",
       "other sheet with cells", "other sheets with cells");
  some(only.Names, "festgelegten Namen", "festgelegte Namen", "defined name", "defined names");
  one(only.Properties, "die Dokumenteigenschaften", "the document properties");
  if (only.LongTexts > 0) {
    const bool single = only.LongTexts == 1;
    parts.push_back(Counted(only.LongTexts, english, "Text über 32.767 Zeichen", "Texte über 32.767 Zeichen",
                            "text over 32,767 characters", "texts over 32,767 characters") +
                    (english
                         ? std::string(" whole (an .xlsx file holds ") + (single ? "it" : "them") + " only cut)"
                         : std::string(" ganz (eine .xlsx-Datei fasst ") + (single ? "ihn" : "sie") + " nur gekürzt)"));
  }
  std::string list;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) list += k + 1 == parts.size() ? (english ? " and " : " und ") : ", ";
    list += parts[k];
  }
  return list;
}

}  // namespace kvx::workbook
