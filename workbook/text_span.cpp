/*
 * Decides which columns a cell's text covers, and which cell's text shows over an empty one. It
 * goes by the cell's kind, its style's alignment and the column widths given by the caller's
 * TTextRoom. TextReaching asks TextSpan about the nearest cell with contents, and WrapText breaks
 * a text into lines by the caller's measure.
 */
#include "workbook/text_span.h"

namespace kvx::workbook {

namespace {

// A position with no cell entry counts as empty, just as a cell of kind Empty does.
bool EmptyCell(const TSheetData& data, int row, int col) {
  const TCell* cell = data.CellAt(row, col);
  return cell == nullptr || cell->Kind == TCellKind::Empty;
}

// Which way the text of a cell runs on when it is too wide: +1 to the
// right, -1 to the left, 0 not at all.
int RunDirection(const TCell& cell, const TAlignment& alignment, bool numbersRunOn) {
  if (TWorkbook::Wraps(alignment) || alignment.Orientation != 0) return 0;
  const bool number =
      cell.Kind == TCellKind::Number || (cell.Kind == TCellKind::Formula && cell.Result == TFormulaResult::Number);
  if (number && !numbersRunOn) return 0;
  const bool error = cell.Kind == TCellKind::Formula && cell.Result == TFormulaResult::Error;
  // Codes below kAlignGeneral are treated as general.
  const int code = alignment.Horizontal < kAlignGeneral ? kAlignGeneral : alignment.Horizontal;
  // General runs right unless the cell shows an error value; left runs right, right runs left, and
  // centre, fill and any other code stay put.
  if (code == kAlignLeft || (code == kAlignGeneral && !error)) return 1;
  return code == kAlignRight ? -1 : 0;
}

}  // namespace

TTextSpan TextSpan(const TWorkbook& book, int sheet, int row, int col, double textWidth, const TTextRoom& room) {
  TTextSpan span{col, col};
  const TSheetData& data = book.SheetData(sheet);
  const TCell* cell = data.CellAt(row, col);
  if (cell == nullptr || cell->Kind == TCellKind::Empty) return span;
  const TAlignment& alignment = book.StyleAt(sheet, row, col).Alignment;
  if (alignment.Horizontal == kAlignCentreAcross) {
    while (span.Last < kMaxCols && EmptyCell(data, row, span.Last + 1) &&
           book.StyleAt(sheet, row, span.Last + 1).Alignment.Horizontal == kAlignCentreAcross) {
      ++span.Last;
    }
    return span;
  }
  const int direction = RunDirection(*cell, alignment, room.NumbersRunOn);
  if (direction == 0) return span;
  // The padding comes off the cell's own width only, and each column added brings its whole width.
  // For example, a width of 100 with padding 4 and a text of 150 gives 92 < 150; adding a 64-wide
  // empty neighbour gives 156 ≥ 150, so the span stops at two columns.
  double available = room.ColumnWidth(col) - 2.0 * room.Padding;
  // `edge` refers to the side the text runs toward, so the loop moves span.Last or span.First.
  int& edge = direction > 0 ? span.Last : span.First;
  while (textWidth > available) {
    const int next = edge + direction;
    // Stops at column 1, at kMaxCols or at the first cell that holds something; a hidden column
    // (width 0) is crossed but adds no room.
    if (next < 1 || next > kMaxCols || !EmptyCell(data, row, next)) break;
    edge = next;
    available += room.ColumnWidth(next);
  }
  return span;
}

std::optional<int> TextReaching(const TWorkbook& book, int sheet, int row, int col, int direction,
                                const TTextRoom& room, const std::function<double(int col)>& textWidth) {
  const TSheetData& data = book.SheetData(sheet);
  if (!EmptyCell(data, row, col)) return std::nullopt;
  const int step = direction < 0 ? -1 : 1;
  // Leftward the scan ends above column 0, rightward after the row's last used column, since no
  // cell past it has contents.
  const int end = step < 0 ? 0 : data.LastColForRow(row) + 1;
  for (int c = col + step; step < 0 ? c > end : c < end; c += step) {
    if (EmptyCell(data, row, c)) continue;
    const TTextSpan span = TextSpan(book, sheet, row, c, textWidth(c), room);
    // Only the nearest cell with contents is asked, because a cell further away cannot run on past
    // it; the scan ends here either way.
    if (span.First <= col && col <= span.Last) return c;
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> WrapText(const std::string& text, double width,
                                  const std::function<double(const std::string& line)>& measure) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      const std::size_t blank = paragraph.find(' ', at);
      const std::string word = paragraph.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
      at = blank == std::string::npos ? paragraph.size() : blank + 1;
      // Consecutive blanks give empty words, which are skipped, so a run of blanks becomes one.
      if (word.empty()) continue;
      // A line is closed only when it already has a word, so a word wider than `width` stands
      // alone instead of leaving an empty line.
      if (!line.empty() && measure(line + ' ' + word) > width) {
        lines.push_back(line);
        line.clear();
      }
      line += line.empty() ? word : ' ' + word;
    }
    // Each paragraph gives at least one line, so two line feeds in a row keep an empty line.
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace kvx::workbook
