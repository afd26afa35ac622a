// How the sheet canvas of the workbook view (workbook_view.h) paints: the
// grid lines, the cells' fills, texts and borders, the selection, the
// headers and the lines of the frozen panes.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <optional>

#include "workbook/ui/cell_painting.h"
#include "workbook/ui/workbook_view.h"

namespace kvx {

using workbook::TCell;
using workbook::TCellKind;
using workbook::TCellStyle;
using workbook::TFormulaResult;
using workbook::TRange;

namespace {

// Unpacks a colour stored as 0xRRGGBB and ignores the top byte, so 0x102030 gives red 0x10, green
// 0x20 and blue 0x30.
QColor ToColor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

const QColor kGridColor(0xD0, 0xD7, 0xE5);
const QColor kHeaderColor(0xF0, 0xF0, 0xF0);
const QColor kHeaderSelectedColor(0xD3, 0xDB, 0xE8);
// The alpha of 0x38 makes the selection shading translucent, so the fills and texts painted before
// it stay visible beneath it.
const QColor kSelectionColor(0x33, 0x77, 0xDD, 0x38);
const QColor kActiveColor(0x21, 0x5A, 0xB8);

// Maps a border style number to a pen. Style 0 draws nothing. Style 2 is 2 pixels wide and style 5
// is 3 pixels wide; all others are 1 pixel. Style 3 is dashed, styles 4 and 7 are dotted, and
// style 6 draws two thin lines, one pixel to either side of the edge.
void DrawBorder(QPainter& painter, const workbook::TBorderLine& line, QPoint from, QPoint to, bool horizontal) {
  if (line.Style == 0) return;
  QPen pen(ToColor(line.Color));
  pen.setWidth(line.Style == 2 ? 2 : (line.Style == 5 ? 3 : 1));
  if (line.Style == 3) pen.setStyle(Qt::DashLine);
  if (line.Style == 4 || line.Style == 7) pen.setStyle(Qt::DotLine);
  painter.setPen(pen);
  if (line.Style == 6) {
    // The offset is at right angles to the line: vertical for a horizontal edge and horizontal for
    // a vertical one. This keeps the two strokes of a double line parallel.
    const QPoint offset = horizontal ? QPoint(0, 1) : QPoint(1, 0);
    painter.drawLine(from - offset, to - offset);
    painter.drawLine(from + offset, to + offset);
  } else {
    painter.drawLine(from, to);
  }
}

}  // namespace

// Two pixels scaled by the zoom and rounded, but never below one. At zoom 0.75, lround(1.5) gives
// 2; at zoom 0.2, lround(0.4) gives 0, which is raised to 1.
int TSheetCanvas::CellPadding() const { return std::max(1, static_cast<int>(std::lround(2 * Zoom()))); }

// When formulas are shown, a formula cell shows its entry. Every other case shows the book's
// display text for the cell.
QString TSheetCanvas::CellText(int row, int col, const TCell& cell) const {
  if (book_.ShowFormulas() && cell.Kind == TCellKind::Formula) return QString::fromStdString(book_.Entry(row, col));
  return QString::fromStdString(book_.Text(row, col));
}

QString TSheetCanvas::FitNumber(int row, int col, const TCellStyle& style, QString shown, const QFontMetrics& metrics,
                                int width) const {
  // Numbers never spill: the general form loses digits, other forms show
  // the "####" of a cell too narrow.
  if (style.NumberFormat.empty()) {
    const double value = book_.Number(row, col);
    // The loop checks the width before each reformatting, so a text that already fits is kept.
    // Otherwise it retries with 14, 13, … 1 significant digits and stops at the first that fits.
    for (int digits = 14; digits >= 1 && metrics.horizontalAdvance(shown) > width; --digits) {
      shown = QString::fromStdString(workbook::FormatGeneral(value, book_.Locale(), digits));
    }
  }
  if (metrics.horizontalAdvance(shown) > width) {
    // Fills the cell with as many '#' as fit, and at least one. For a width of 30 and a '#'
    // advance of 7, 30 / 7 gives 4 characters.
    shown = QString(std::max(1, width / std::max(1, metrics.horizontalAdvance('#'))), QChar('#'));
  }
  return shown;
}

// Returns the text as the canvas would show it in the cell. Missing or empty cells give an empty
// string. Texts, formula view and numbers that fit are returned unchanged. Only a number wider
// than the column minus the padding on both sides goes through FitNumber.
QString TSheetCanvas::ShownText(int row, int col) {
  const TCell* cell = book_.Cell(row, col);
  if (cell == nullptr || cell->Kind == TCellKind::Empty) return {};
  QString shown = CellText(row, col, *cell);
  const bool numeric =
      cell->Kind == TCellKind::Number || (cell->Kind == TCellKind::Formula && cell->Result == TFormulaResult::Number);
  const QFontMetrics metrics(FontOf(cell->Style));
  // The room for a number is the column width less padding on both sides, the same room that
  // FitNumber is asked to meet.
  const int width = view_.ColumnPixels(col) - 2 * CellPadding();
  if (!numeric || book_.ShowFormulas() || metrics.horizontalAdvance(shown) <= width) return shown;
  return FitNumber(row, col, book_.Style(cell->Style), shown, metrics, width);
}

void TSheetCanvas::PaintCellFill(QPainter& painter, int row, int col, const QRect& rect) {
  const TCell* cell = book_.Cell(row, col);
  if (cell == nullptr) return;
  const TCellStyle& style = book_.Style(cell->Style);
  // Pattern 0 paints nothing, so the grid lines drawn earlier stay visible. Pattern 1 is a solid
  // foreground. Higher numbers lay the background first and then the foreground through the brush
  // of that pattern, so the hatching shows over the background colour.
  if (style.Pattern.Pattern == 1) {
    painter.fillRect(rect, ToColor(style.Pattern.Foreground));
  } else if (style.Pattern.Pattern > 1) {
    painter.fillRect(rect, ToColor(style.Pattern.Background));
    painter.fillRect(rect, QBrush(ToColor(style.Pattern.Foreground), PatternBrush(style.Pattern.Pattern)));
  }
}

// Lays out and draws one cell's text with its left edge at `left`. Missing and empty cells draw
// nothing.
void TSheetCanvas::PaintCellText(QPainter& painter, const TPaintedRow& painted, int col, int left) {
  const int row = painted.Row;
  const TCell* cell = book_.Cell(row, col);
  if (cell == nullptr || cell->Kind == TCellKind::Empty) return;
  const TCellStyle& style = book_.Style(cell->Style);
  const bool numeric =
      cell->Kind == TCellKind::Number || (cell->Kind == TCellKind::Formula && cell->Result == TFormulaResult::Number);
  const QFont& font = FontOf(cell->Style);
  painter.setFont(font);
  painter.setPen(ToColor(style.Font.Color));
  const QFontMetrics metrics(font);
  TCellTextInput input;
  input.Text = CellText(row, col, *cell);
  // The alignment handed to the layout for the general case: formula errors are centred, numbers
  // go right unless formulas are shown, and everything else goes left.
  if (cell->Kind == TCellKind::Formula && cell->Result == TFormulaResult::Error)
    input.General = Qt::AlignHCenter;
  else
    input.General = numeric && !book_.ShowFormulas() ? Qt::AlignRight : Qt::AlignLeft;
  if (numeric && !book_.ShowFormulas()) {
    // Only shown numbers get a fitting callback. It captures `style` and `metrics` by reference,
    // so it is valid only during this call, while LayOutCellText runs.
    input.FitNumber = [this, row, col, &style, &metrics](const QString& text, double width) {
      return FitNumber(row, col, style, text, metrics, static_cast<int>(width));
    };
  }
  const TCellText laid = LayOutCellText(painted, col, left, input, QFontMetricsF(font));
  // Orientation 0 uses the computed layout. Any turned text is drawn instead into the whole cell
  // rectangle from the raw text, and the layout result goes unused.
  if (style.Alignment.Orientation == 0) {
    DrawCellText(painter, laid);
    return;
  }
  DrawTurnedCellText(painter, QRectF(left, painted.Top, view_.ColumnPixels(col), painted.Height), painted.Padding,
                     style.Alignment.Orientation, input.Text);
}

// Each of the four edges is drawn on the cell's own rectangle. Bottom and right use the rect's
// last pixel row and column, which is where the grid lines lie.
void TSheetCanvas::PaintCellBorders(QPainter& painter, int row, int col, const QRect& rect) {
  const TCell* cell = book_.Cell(row, col);
  if (cell == nullptr) return;
  const workbook::TBorders& b = book_.Style(cell->Style).Borders;
  DrawBorder(painter, b.Top, rect.topLeft(), rect.topRight(), true);
  DrawBorder(painter, b.Bottom, rect.bottomLeft(), rect.bottomRight(), true);
  DrawBorder(painter, b.Left, rect.topLeft(), rect.bottomLeft(), false);
  DrawBorder(painter, b.Right, rect.topRight(), rect.bottomRight(), false);
}

// `cols` holds (column, left pixel) pairs of the visible columns. Texts of the frozen and
// scrolling panes are each bounded to their own pane. Texts from cells scrolled out of sight are
// painted only at the first and last scrolling columns.
void TSheetCanvas::PaintRowTexts(QPainter& painter, int row, int top, const std::vector<std::pair<int, int>>& cols) {
  const int fixedCols = book_.FixedCols();
  int scrollLeft = HeaderWidth();
  for (const auto& [c, left] : cols) {
    // Columns numbered up to FixedCols count as frozen. After the loop, scrollLeft is the right
    // edge of the last frozen column in the list, or the header width if there is none.
    if (c <= fixedCols) scrollLeft = left + view_.ColumnPixels(c);
  }
  TPaintedRow painted{book_,
                      book_.Sheet(),
                      row,
                      [this](int c) { return double(view_.ColumnPixels(c)); },
                      double(top),
                      double(view_.RowPixels(row)),
                      double(CellPadding())};
  // Set only in formula view.
  painted.NumbersRunOn = book_.ShowFormulas();
  // A text shown over the first or last scrolling column from a cell out of
  // sight beside it.
  const auto textWidth = [this, row](int c) {
    const TCell* cell = book_.Cell(row, c);
    return cell == nullptr ? 0.0 : QFontMetricsF(FontOf(cell->Style)).horizontalAdvance(CellText(row, c, *cell));
  };
  const auto fromOutOfSight = [&](int c, int left, int direction) {
    const std::optional<int> from =
        workbook::TextReaching(book_, book_.Sheet(), row, c, direction, TextRoom(painted), textWidth);
    // A source in the frozen columns is skipped, because the frozen pane already paints that cell
    // in its own place.
    if (!from || *from <= fixedCols) return;
    int fromLeft = left;
    // Walks column widths from the edge column to the source cell to find its left pixel. For a
    // source 2 columns to the left with widths 60 and 80, and left = 200, fromLeft = 200 − 60 − 80
    // = 60.
    for (int k = *from; k < c; ++k) fromLeft -= view_.ColumnPixels(k);
    for (int k = c; k < *from; ++k) fromLeft += view_.ColumnPixels(k);
    PaintCellText(painter, painted, *from, fromLeft);
  };
  bool first = true;
  for (const auto& [c, left] : cols) {
    // Hidden columns have zero width and neither paint nor count as the first scrolling column.
    if (view_.ColumnPixels(c) == 0) continue;
    const bool frozen = c <= fixedCols;
    // The frozen pane runs from the row headers to scrollLeft, and the scrolling pane from
    // scrollLeft to the viewport's right edge. This keeps a text from crossing the freeze line.
    painted.PaneLeft = frozen ? HeaderWidth() : scrollLeft;
    painted.PaneRight = frozen ? scrollLeft : viewport()->width();
    if (!frozen && first) {
      first = false;
      fromOutOfSight(c, left, -1);
    }
    PaintCellText(painter, painted, c, left);
  }
  // Runs only if some scrolling column was painted. It then looks rightwards from the list's last
  // column for a text reaching in from beyond the view.
  if (!first) fromOutOfSight(cols.back().first, cols.back().second, 1);
}

void TSheetCanvas::PaintCells(QPainter& painter, const std::vector<std::pair<int, int>>& rows,
                              const std::vector<std::pair<int, int>>& cols) {
  // The cells' fills first, then their texts, which may reach over the
  // fills of their neighbours, then the borders.
  for (const auto& [r, top] : rows) {
    const int height = view_.RowPixels(r);
    if (height == 0) continue;
    for (const auto& [c, left] : cols) {
      if (view_.ColumnPixels(c) > 0) PaintCellFill(painter, r, c, QRect(left, top, view_.ColumnPixels(c), height));
    }
  }
  for (const auto& [r, top] : rows) {
    if (view_.RowPixels(r) > 0) PaintRowTexts(painter, r, top, cols);
  }
  for (const auto& [r, top] : rows) {
    const int height = view_.RowPixels(r);
    if (height == 0) continue;
    for (const auto& [c, left] : cols) {
      if (view_.ColumnPixels(c) > 0) PaintCellBorders(painter, r, c, QRect(left, top, view_.ColumnPixels(c), height));
    }
  }
}

// Paints in this order: white ground, grid lines, cells, selection, headers, freeze lines. The
// headers come after the cells so that they cover anything painted into the header bands.
void TSheetCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  const auto rows = VisibleRows();
  const auto cols = VisibleCols();
  const int headerWidth = HeaderWidth();
  const int headerHeight = HeaderHeight();
  const workbook::TSheetData& sheet = book_.CurrentSheetData();
  // The right and bottom extent of the visible cells. If there are no columns or rows, the extent
  // falls back to the header edge, so the grid lines stay at zero length.
  const int right = cols.empty() ? headerWidth : cols.back().second + view_.ColumnPixels(cols.back().first);
  const int bottom = rows.empty() ? headerHeight : rows.back().second + view_.RowPixels(rows.back().first);

  // Grid lines first; cells paint their fills over them.
  if (book_.ShowGridLines()) {
    painter.setPen(kGridColor);
    for (const auto& [c, left] : cols) {
      // Each grid line sits on the last pixel of its column. For left = 100 and width = 64, x =
      // 163.
      const int x = left + view_.ColumnPixels(c) - 1;
      painter.drawLine(x, headerHeight, x, bottom);
    }
    for (const auto& [r, top] : rows) {
      const int y = top + view_.RowPixels(r) - 1;
      painter.drawLine(headerWidth, y, right, y);
    }
  }
  PaintCells(painter, rows, cols);

  // Selection: shaded ranges and the frame of the active cell.
  if (book_.ShowSelections()) {
    for (const TRange& range : sheet.Selection) {
      QRect area;
      for (const auto& [r, top] : rows) {
        if (r < range.Row1 || r > range.Row2) continue;
        for (const auto& [c, left] : cols) {
          if (c < range.Col1 || c > range.Col2) continue;
          // Joins the rectangles of the visible cells of the range. A range wholly out of view
          // leaves `area` empty and is skipped below.
          area = area.united(QRect(left, top, view_.ColumnPixels(c), view_.RowPixels(r)));
        }
      }
      if (area.isEmpty()) continue;
      // A single-cell range is not shaded, since the active-cell frame marks it. The thin outline
      // is drawn only when there is exactly one range.
      if (!range.IsSingleCell()) painter.fillRect(area, kSelectionColor);
      if (sheet.Selection.size() == 1) {
        painter.setPen(QPen(kActiveColor, 1));
        painter.drawRect(area.adjusted(0, 0, -1, -1));
      }
    }
    const QRect active = CellRect(sheet.ActiveRow, sheet.ActiveCol);
    if (!active.isEmpty()) {
      painter.setPen(QPen(kActiveColor, 2));
      // A 2-pixel pen inset by one pixel keeps the frame inside the cell, over the cell's own edge
      // pixels. An empty rect draws no frame.
      painter.drawRect(active.adjusted(1, 1, -1, -1));
    }
  }

  // Headers.
  QFont headerFont = font();
  // Header text is 9 points scaled by the zoom, and never below 4 points.
  headerFont.setPointSizeF(std::max(4.0, 9.0 * Zoom()));
  painter.setFont(headerFont);
  // A column header is highlighted when any selection range spans that column. The row check below
  // works the same way.
  auto selectedCol = [&](int c) {
    for (const TRange& range : sheet.Selection) {
      if (c >= range.Col1 && c <= range.Col2) return true;
    }
    return false;
  };
  auto selectedRow = [&](int r) {
    for (const TRange& range : sheet.Selection) {
      if (r >= range.Row1 && r <= range.Row2) return true;
    }
    return false;
  };
  // Both header bands span the whole viewport, covering any cell paint that reached under them.
  painter.fillRect(QRect(0, 0, viewport()->width(), headerHeight), kHeaderColor);
  painter.fillRect(QRect(0, 0, headerWidth, viewport()->height()), kHeaderColor);
  for (const auto& [c, left] : cols) {
    const int width = view_.ColumnPixels(c);
    if (width == 0) continue;
    const QRect rect(left, 0, width, headerHeight);
    if (selectedCol(c)) painter.fillRect(rect, kHeaderSelectedColor);
    painter.setPen(Qt::gray);
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, QString::fromStdString(workbook::ColumnLetters(c)));
  }
  for (const auto& [r, top] : rows) {
    const int height = view_.RowPixels(r);
    if (height == 0) continue;
    const QRect rect(0, top, headerWidth, height);
    if (selectedRow(r)) painter.fillRect(rect, kHeaderSelectedColor);
    painter.setPen(Qt::gray);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.setPen(Qt::black);
    // Row numbers are right-aligned with a 4-pixel gap from the header's right edge.
    painter.drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(r));
  }
  painter.setPen(Qt::gray);
  painter.drawLine(0, headerHeight - 1, viewport()->width(), headerHeight - 1);
  painter.drawLine(headerWidth - 1, 0, headerWidth - 1, viewport()->height());
  // Frozen panes end at a darker line.
  painter.setPen(QPen(Qt::darkGray, 1));
  // The entry at index FixedRows is the first after that many leading entries of the visible list.
  // The line goes on the pixel just above it, and is drawn only when such an entry exists. The
  // column line below follows the same rule.
  if (sheet.FixedRows > 0 && static_cast<int>(rows.size()) > sheet.FixedRows) {
    const int y = rows[sheet.FixedRows].second - 1;
    painter.drawLine(0, y, viewport()->width(), y);
  }
  if (sheet.FixedCols > 0 && static_cast<int>(cols.size()) > sheet.FixedCols) {
    const int x = cols[sheet.FixedCols].second - 1;
    painter.drawLine(x, 0, x, viewport()->height());
  }
}

}  // namespace kvx
