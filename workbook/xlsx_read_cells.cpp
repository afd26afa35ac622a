/*
 * Puts into a sheet's rows the cells the reading library leaves out, and moves dates counted from
 * 1904 to the workbook's 1900 count. Each putter first grows the sheet's row vector and the target
 * row to the 1-based position, then fills that cell. The 1904 shift keeps a per-style cache of
 * which styles show dates, shared across rows and, in the whole-workbook overload, across all
 * sheets.
 */
#include "workbook/xlsx_read_cells.h"

#include "workbook/cell_reference.h"
#include "workbook/number_format.h"
#include "workbook/xlsx_text.h"

namespace kvx::workbook {

void PutFormattedEmptyCell(TSheetData& data, const TXlsxFormattedCell& one, const TStyleOfFormat& styleOf) {
  // Positions outside 1..kMaxRows and 1..kMaxCols are dropped before any vector grows.
  if (one.Row < 1 || one.Col < 1 || one.Row > kMaxRows || one.Col > kMaxCols) return;
  if (static_cast<int>(data.Rows.size()) < one.Row) data.Rows.resize(one.Row);
  auto& cells = data.Rows[one.Row - 1];
  if (static_cast<int>(cells.size()) < one.Col) cells.resize(one.Col);
  TCell& cell = cells[one.Col - 1];
  // A cell that already holds a value or a style keeps it; only an empty, unstyled cell takes the
  // format's style.
  if (cell.Kind == TCellKind::Empty && cell.Style == 0) cell.Style = styleOf(static_cast<std::size_t>(one.Xf));
}

void PutTextCell(TSheetData& data, const TXlsxTextCell& text, std::uint32_t firstFormat,
                 const TStyleOfFormat& styleOf) {
  if (static_cast<int>(data.Rows.size()) < text.Row) data.Rows.resize(text.Row);
  auto& cells = data.Rows[text.Row - 1];
  if (static_cast<int>(cells.size()) < text.Col) cells.resize(text.Col);
  TCell& cell = cells[text.Col - 1];
  // The cell's own format, which the library drops for a cell it holds no
  // value of.
  if (text.Xf > 0) cell.Style = styleOf(static_cast<std::size_t>(text.Xf));
  if (cell.Style == 0) cell.Style = firstFormat;
  cell.Kind = TCellKind::Text;
  cell.Text = DecodeXlsxEscapes(text.Text);
  cell.Formula.clear();
  cell.Number = 0.0;
}

void ShiftDatesFrom1904(const TWorkbook& book, std::vector<TCell>& cells, std::vector<signed char>& dateStyle) {
  for (TCell& cell : cells) {
    if (cell.Kind != TCellKind::Number) continue;
    // The cache grows lazily to the workbook's style count, with -1 marking a style not yet
    // classified, so each style is classified at most once.
    if (cell.Style >= dateStyle.size()) dateStyle.resize(book.StyleCount(), -1);
    signed char& date = dateStyle[cell.Style];
    if (date < 0) {
      const TFormatClass kind = ClassifyFormat(book.Style(cell.Style).NumberFormat);
      date = kind == TFormatClass::Date || kind == TFormatClass::DateTime ? 1 : 0;
    }
    if (date == 1) cell.Number += kDays1900To1904;
  }
}

void ShiftDatesFrom1904(TWorkbook& book) {
  std::vector<signed char> dateStyle;
  for (int s = 1; s <= book.NumSheets(); ++s) {
    for (auto& cells : book.MutableSheetData(s).Rows) ShiftDatesFrom1904(book, cells, dateStyle);
  }
}

}  // namespace kvx::workbook
