// The form of the text file a sheet was read from, and the text writers
// that keep it: a text opened and saved gives back the file's own bytes for
// every cell the user did not change (its encoding and byte-order mark,
// its separator and quoting, its line ends, its empty fields and lines, and
// each cell's text as it stood in the file: "01067", "+5", "1.10",
// "=A2*B2"), and only a changed cell is written anew.
//
// The readers (workbook_files.h) keep each cell's text as the file held it
// (TTextSource, text_source.h) with a fingerprint of the cell it became
// (ContentKey); the writer takes the file's text while the cell still holds
// what it was read as. What a save would not give back is told as counts (TTextSaveCheck),
// never as prose: the document decides from them whether Save may write
// over the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text_encoding.h"
#include "workbook/number_format.h"
#include "workbook/read_back.h"
#include "workbook/sheet_data.h"
#include "workbook/text_dates.h"
#include "workbook/text_source.h"

namespace kvx::workbook {

class TWorkbook;

// A field as written to a comma-separated file: quoted (quotes doubled)
// when it holds the separator, a double quote or a line break.
std::string SeparatedField(const std::string& text, char separator);

// Whether a text written bare reads back as another value on some desktop
// or in other programs: a number with either mark, a date or a time
// (those it shows too), a formula. A file that marks such a text as a text
// (an apostrophe, quotes) holds one typed as a text.
bool TextReadsAsAValue(std::string_view text, const TFormatLocale& locale);

// The dialect of a text file: the tab-separated text of the workbook's text
// types (cells as shown, or numbers as their entries), or comma-separated
// values (entries, quoted where needed).
struct TTextDialect {
  char Separator = '\t';
  bool Quoting = false;
  bool ValuesOnly = false;  // tab text: numbers as their entry text
};

// A sheet's text as the writer wrote it (UTF-8): the whole text, and
// where each line's fields stand in it, so that what is judged of a save
// is what is written.
struct TWrittenField {
  std::size_t Offset = 0;
  std::uint32_t Length = 0;
  bool FromFile = false;  // the file's own text of an unchanged cell
  // The text is the shortest text of the cell's number with the writer's
  // decimal mark (an unchanged number whose value gives its file text back).
  bool ShortestNumber = false;
  // What the writer knows of the text it wrote, so that the check need not
  // read it again: a number it formatted with its decimal mark (digits, a
  // sign, one mark at most); a text written with the mark that keeps it a
  // text for this program's reader (an apostrophe in tab text, double
  // quotes in a comma-separated file), since some desktop's reader would
  // take it for another value; a date written in the file's date form (a
  // date cell, or a text that shows a date); a text with a character no
  // number, date or time has ("10°12'41''", "Nord"), which reads as itself
  // and tells a reader nothing of the file's marks or dates.
  bool PlainNumber = false;
  bool Marked = false;
  bool Date = false;
  bool PlainText = false;
};
struct TWrittenLine {
  std::size_t FirstField = 0;  // index into TWrittenText::Fields
  std::uint32_t Fields = 0;
  TLineEnd End = TLineEnd::None;
};
struct TWrittenText {
  std::string Text;
  std::vector<TWrittenLine> Lines;  // row 1 first
  std::vector<TWrittenField> Fields;
  int ZeroRow = 0, ZeroCol = 0;  // the first cell whose text holds a zero character (0, 0 when none)
  // The cells written whose number format the text does not give back: a
  // reader takes their fields in another format or in none (a number
  // written with its digits alone, a text).
  int NumberFormats = 0;

  std::string_view Field(const TWrittenField& field) const {
    return std::string_view(Text).substr(field.Offset, field.Length);
  }
};

// Writes one sheet as text. In the form of the text file the sheet was read
// from when it is that sheet and the dialect is the file's: every line
// and every field the file had (rows after its lines as wide as its lines
// where they are all alike), each line's end, each unchanged cell's text
// as it stood, a changed formula as its formula text, a changed number with
// the file's decimal mark and grouping, as shown; otherwise rows 1 to the
// last used row, CR/LF, the cells as the dialect gives them with the
// session's separators, or with the decimal mark `decimal` ('.' or ',')
// when given, every line with as many fields as the widest (a table whose
// heading row is shorter than its rows: empty fields where a column has
// no heading). A comma-separated file holds a formula's value, as tab text
// does. Dates, date cells and the texts that show a date
// (ValueTheTextShows) alike, are written in one form for the whole file:
// the file's own date form where the writer keeps it (TTextSource::Dates;
// year first in a file without dates), else year first, "2026-12-11" and
// "2026-12-11 10:30:00", which every desktop and other programs read as
// the same day. A blank grouping thousands in a number as shown is written
// as a no-break space (U+00A0), which every reader takes for grouping. A
// text that some desktop's reader would take for another value (a number
// with either mark, a date in any desktop's form, a year-less one such as
// "7.5." or "7/5" too, a formula, a text led by an apostrophe) is written
// with the mark that keeps it a text: after an apostrophe in tab text, in
// double quotes in a comma-separated file (TWrittenField::Marked), as is a
// time with the half of the day ("2:30 PM"); a text that shows a date or a
// time reads back as that very value and goes unmarked, unless it was
// typed as a text (TCellStyle::QuotePrefix: "'12:30", "'13.12.2026").
class TTextSheetWriter {
 public:
  TTextSheetWriter(const TWorkbook& book, int sheet, const TTextDialect& dialect, char decimal = 0);

  bool KeepsFileForm() const { return keeps_; }
  // The separators the changed cells are written with.
  const TFormatLocale& Locale() const { return locale_; }
  // The sheet's text in one walk over its rows and fields.
  TWrittenText Write() const;

 private:
  int Rows() const;
  int Fields(int row) const;
  // The field's text (UTF-8); `field` tells what the writer knows of it.
  std::string CellText(int row, int col, TWrittenField& field) const;
  // A text value as a field of the dialect: marked where it needs it, a
  // date it shows in the file's date form unless it was typed as a text.
  std::string TextField(const std::string& text, bool typedAsText, TWrittenField& field) const;
  // The text of a number cell in the file's forms: its date in the
  // writer's date form, a number's grouping blanks as no-break spaces.
  std::string NumberField(std::string text, const TCell& cell, TWrittenField& field) const;
  // Whether cells of the style have a number format.
  bool NumberFormatted(std::uint32_t style) const;
  // Whether the field `text` written of the number cell `cell` reads back
  // in the cell's number format, as the text readers enter a field; judged
  // once per style and form of the field (its digits aside).
  bool GivesFormatBack(const TCell& cell, std::string_view text) const;
  // The date `serial` shown as `text`, in the writer's date form: the
  // file's (InDateForm, the rest of the text as it stands), or in a new
  // file year first, with the time of day to the second where `withTime`
  // (YearFirstDateText). The text as it stands where the file's form does
  // not fit it; empty where a new file's cannot hold it.
  std::string DateText(const std::string& text, double serial, bool withTime) const;
  // What the cell's number format shows (ClassifyFormat), once per style.
  TFormatClass Shown(const TCell& cell) const;
  TLineEnd End(int row) const;

  const TWorkbook& book_;
  int sheet_;
  const TSheetData& data_;
  TTextDialect dialect_;
  const TTextSource& source_;
  bool sourceDialect_;  // the workbook's texts are of this dialect
  bool keeps_;          // ... and this is the sheet they came from
  TFormatLocale locale_;
  TDateForm dates_;                                           // the file's date form
  mutable std::vector<signed char> shownByStyle_;             // TFormatClass + 1 by style, 0 not yet known
  mutable std::vector<signed char> generalByStyle_;           // 1 General, 2 another number format, 0 not yet known
  mutable std::unordered_map<std::string, bool> formatBack_;  // GivesFormatBack by style and form of the field
  mutable std::string formatKey_;                             // scratch key of its lookups
  int width_ = 0;  // the fields of every line of a new file, of every row after a file's lines alike (0: none)
  bool typedAsText_ = false;  // some style of the book is that of a text typed as a text
  // A text cell typed as a text (TCellStyle::QuotePrefix).
  bool TypedAsText(const TCell& cell) const;
};

// What a text save in place (the tab-separated types, or comma-separated
// values with `dialect`) would not give back of the file the workbook's
// text sheet was read from, with what CheckTextForm finds; for a workbook
// that came from no text file only that.
struct TTextSaveCheck {
  std::string OtherSheet;  // the name of the sheet that would be written instead of the file's
  int Numbers = 0;         // number cells the user did not change, written otherwise
  std::string NumberFrom, NumberTo;
  int Formulas = 0;  // formula cells written as their values
  int Others = 0;    // other cells written otherwise
  std::string OtherFrom, OtherTo;
  bool LineEnds = false;
  bool Encoding = false;  // the text would be written in another encoding
  TTextEncoding EncodingFrom = TTextEncoding::Utf8;
  TTextEncoding EncodingTo = TTextEncoding::Utf8;
  std::uint64_t LinesLeftOut = 0;
  std::uint64_t FieldsLeftOut = 0;
  std::size_t DamagedAt = std::string_view::npos;
  int SplitCells = 0;  // changed cells holding a separator or a line break, which would read back as more cells
  // Changed texts that would read back otherwise: texts in double quotes
  // in a comma-separated file every field of which stands in quotes, which
  // the reader then takes as typed.
  int NumberTexts = 0;
  std::string NumberText;
  // The decimal mark the file written would be read with when it is not
  // the one its numbers are written with ('.' or ','; 0 when it is): a
  // changed cell or one gone decides it otherwise ("3,5" typed as text
  // beside "1,234" read as 1234); the cells that would then read
  // otherwise, and the first of them.
  char DecimalTo = 0;
  int DecimalCells = 0;
  std::string DecimalCell;
  // Number cells whose dates the reader would read otherwise: in the order
  // the written fields decide, or (in a new file) in the order a reader's
  // desktop decides where the fields leave it open, or with a two-digit
  // year; the first of them.
  int DateCells = 0;
  std::string DateCell;
  // The first cell the written file reads otherwise when read back as its
  // reader reads it (SaveSheetText).
  TReadBack ReadBack;
  // How the reader reads the text judged (not faults): whether a blank
  // groups thousands, its dates (their form, each column's order), whether
  // quotes in a comma-separated file mark texts (some field stands outside
  // quotes).
  bool BlankGroups = false;
  TDateReading Dates;
  bool QuotedTexts = false;
  // What other programs should know of the text (not faults): the texts
  // written with the mark that keeps them texts for this program
  // (TWrittenField::Marked; quotes a field needs for its separator mark
  // nothing, and such a text is counted in NumberTexts), which other
  // programs may read as numbers or dates, and the first of them; the dates the writer wrote in the file's
  // date form, and the first of them as written.
  int MarkedTexts = 0;
  std::string MarkedText;
  int DatesWritten = 0;
  std::string DateWritten;
  // The decimal mark the file's numbers are written with where no field
  // shows it (every number with a mark reads as another number with the
  // other one: "1,234", "767,625"), and the first such number; 0 where the
  // file shows its mark or has no such number. Read where the desktop's or
  // the program's decimal mark is the other, they are other numbers.
  char UnshownDecimal = 0;
  std::string UnshownExample;
  // The cells written whose number format the text does not give back
  // (TWrittenText::NumberFormats): what only the workbook holds.
  int NumberFormats = 0;

  bool Any() const;
};
TTextSaveCheck CheckTextSave(const TWorkbook& book, const TTextDialect& dialect);
// The same judged from the text `written` the writer wrote for the sheet.
TTextSaveCheck CheckTextSave(const TWorkbook& book, const TTextDialect& dialect, const TTextSheetWriter& writer,
                             const TWrittenText& written);

// What any text written must carry to read back as the sheet, judged from
// the text `written` with the readers' own decisions: no changed cell split
// by a separator, no changed text read back as a number, the decimal mark
// the reader would decide for the file the one its numbers are written
// with. A write to a new file needs only this; CheckTextSave judges it too.
TTextSaveCheck CheckTextForm(const TWorkbook& book, const TTextDialect& dialect, const TTextSheetWriter& writer,
                             const TWrittenText& written);

// The sheet's text in a form that reads back as the sheet: in the file's
// form when the writer keeps it; else with the session's decimal mark, or
// the other one where only that carries the sheet (the reader deciding the
// mark its numbers are written with). `Check` judges the text chosen (the
// session's mark when neither carries the sheet): CheckTextSave over the
// file the sheet was read from with `overFile`, else CheckTextForm.
struct TCheckedText {
  TTextSheetWriter Writer;
  TWrittenText Written;
  TTextSaveCheck Check;
};
TCheckedText WriteCheckedText(const TWorkbook& book, const TTextDialect& dialect, bool overFile);

// Why the save would not give the file back, as one clause in German or
// English ("15 numbers would be written differently, such as 01067 →
// 1067"; reasons joined by commas and "and"); empty when it would.
std::string TextSaveReason(const TTextSaveCheck& check, bool english);

// What a text of the sheet `sheet` does not hold that the workbook does:
// the sheet's formulas (a text holds their values; only a tab text the
// sheet's text form holds them in gives them back), its cells' formats
// (font, alignment, borders, fill) where they differ from the file's own
// default format (TWorkbook::FileDefaultStyle; a cell of the program's
// default counts never), the number formats of its cells that the text
// written does not give back (the writer's count, and every empty cell's),
// the widths of columns and heights of rows set apart from the sheet's
// default, hidden rows and columns, the frozen panes, the filter, the
// sheet's protection, its tab colour, its page set-up (margins,
// orientation, scale, headers and footers, what is printed, print titles,
// page breaks, the print area; not the paper size nor the header's and
// footer's distances, which a file gives every sheet), the other sheets
// that hold cells, the defined names (but the print areas) and the
// document's properties as a file names them (title, subject, author,
// manager, company, category, keywords, comments, status, custom ones).
// Of a workbook that an .xlsx file holds, the texts the file holds cut
// (LongTexts) and the names it leaves out (Names, XlsxLeftOutNames).
struct TWorkbookOnly {
  int Formulas = 0;
  int FormattedCells = 0;
  int NumberFormats = 0;
  int Widths = 0;
  int Heights = 0;
  int HiddenRows = 0;
  int HiddenCols = 0;
  bool FixedPanes = false;
  bool Filter = false;
  bool Protection = false;
  bool TabColor = false;
  bool PageSetup = false;
  int OtherSheets = 0;
  int Names = 0;
  bool Properties = false;
  int LongTexts = 0;
  bool Any() const {
    return Formulas > 0 || FormattedCells > 0 || NumberFormats > 0 || Widths > 0 || Heights > 0 || HiddenRows > 0 ||
           HiddenCols > 0 || FixedPanes || Filter || Protection || TabColor || PageSetup || OtherSheets > 0 ||
           Names > 0 || Properties || LongTexts > 0;
  }
};
// With `written`, the check of the text written of the sheet (its
// NumberFormats).
TWorkbookOnly WorkbookOnly(const TWorkbook& book, int sheet, const TTextSaveCheck& written);
// The same with the sheet's text as `dialect` writes it.
TWorkbookOnly WorkbookOnly(const TWorkbook& book, int sheet, const TTextDialect& dialect);
// The list of them in German or English ("3 Formeln (die Datei enthält
// ihre Werte), die Formate von 2 Zellen, die Breiten von 4 Spalten und 1
// weiteres Tabellenblatt mit Zellen", "1 text over 32,767 characters whole
// (an .xlsx file holds it only cut)"); empty when there is nothing.
std::string WorkbookOnlyList(const TWorkbookOnly& only, bool english);

}  // namespace kvx::workbook
