/*
 * Turns the result grid into a one-sheet workbook and writes that sheet as ';'-separated text.
 * GridAsSheet reads each cell below and right of the title row and column as a plain number in the
 * session's decimal mark, as a date or time through the typed-entry parser, or else as text.
 * GridCsv then runs the sheet's text writer, keeps its save check and joins the written fields
 * itself.
 */
#include "engine/grid_csv.h"

#include <optional>

#include "platform/number_text.h"
#include "workbook/number_format.h"

namespace kvx {

namespace {

// A number as the grid writes one with the decimal mark `decimal`: a
// leading '-', digits, one mark at most between digits.
std::optional<double> GridNumber(std::string_view text, char decimal) {
  // The sign is stripped here and put back by GridAsSheet, so "-" alone leaves an empty digit run
  // and is no number.
  if (text.starts_with('-')) text.remove_prefix(1);
  const std::size_t mark = text.find(decimal);
  const auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  // Both sides of the first mark must be non-empty digit runs, so a second mark fails the right
  // side: with ',' the text "-3,25" gives 3.25, while "3," and ",5" give nothing.
  if (!digits(text.substr(0, mark)) || (mark != std::string_view::npos && !digits(text.substr(mark + 1)))) {
    return std::nullopt;
  }
  TNumberSyntax syntax;
  syntax.Decimal = decimal;
  syntax.Exponent = false;
  const auto read = ReadNumber(text, syntax);
  if (!read) return std::nullopt;
  return read->Number;
}

bool DateOrTime(workbook::TFormatClass kind) {
  return kind == workbook::TFormatClass::Date || kind == workbook::TFormatClass::DateTime ||
         kind == workbook::TFormatClass::Time;
}

}  // namespace

void GridAsSheet(const tmystringgrid& grid, workbook::TWorkbook& book) {
  book.Reset(1);
  const workbook::TFormatLocale session = book.Locale();
  for (int r = 1; r < grid.RowCount(); ++r) {
    for (int c = 1; c < grid.ColCount(); ++c) {
      const std::string& text = grid.Cells(c, r);
      if (text.empty()) continue;
      if (const auto number = GridNumber(text, session.Decimal)) {
        book.SetNumber(r, c, text.starts_with('-') ? -*number : *number);
        continue;
      }
      const workbook::TTypedEntry entry = workbook::ParseTypedEntry(text, session, workbook::TYearless::Text);
      // A typed number that is no date or time is kept as the text the grid shows.
      if (entry.Kind == workbook::TTypedEntry::TKind::Number &&
          DateOrTime(workbook::ClassifyFormat(entry.SuggestedFormat))) {
        book.SetEntry(r, c, entry, session.Decimal);
      } else {
        book.SetText(r, c, text);
      }
    }
  }
}

TGridCsv GridCsv(const tmystringgrid& grid) {
  workbook::TWorkbook book(1);
  GridAsSheet(grid, book);
  const workbook::TTextDialect dialect{';', true, false};
  const workbook::TTextSheetWriter writer(book, 1, dialect);
  const workbook::TWrittenText written = writer.Write();
  TGridCsv csv;
  csv.Check = workbook::CheckTextForm(book, dialect, writer, written);
  // Each line's fields, then the ';' the grid's export ends every line
  // with, then its end.
  for (const workbook::TWrittenLine& line : written.Lines) {
    for (std::uint32_t k = 0; k < line.Fields; ++k) {
      const workbook::TWrittenField& field = written.Fields[line.FirstField + k];
      csv.Text.append(written.Field(field)).append(1, ';');
    }
    csv.Text.append("\r\n");
  }
  return csv;
}

}  // namespace kvx
