// The sheet canvas of the workbook view (workbook_view.h): where its rows
// and columns lie, its scroll bars, and what the mouse, the keys and the
// in-cell editor do; its painting is in sheet_painting.cpp.
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/number_text.h"
#include "workbook/ui/workbook_view.h"

namespace kvx {

using workbook::kMaxCols;
using workbook::kMaxRows;
using workbook::TRange;

TSheetCanvas::TSheetCanvas(TWorkbookView& view, workbook::TWorkbook& book)
    : QAbstractScrollArea(&view), view_(view), book_(book) {
  // The bars count whole rows and columns (a value is a row or column number, not a pixel), hence
  // a single step of 1; without mouse tracking, moves arrive only while a button is held.
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(false);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  verticalScrollBar()->setSingleStep(1);
  horizontalScrollBar()->setSingleStep(1);
}

// ViewScale is a percentage, so 100 gives 1.0.
double TSheetCanvas::Zoom() const { return book_.ViewScale() / 100.0; }

// The header row is 17 pixels at full scale, scaled by the zoom, plus 2.
int TSheetCanvas::HeaderHeight() const { return static_cast<int>(std::lround(17.0 * Zoom())) + 2; }

int TSheetCanvas::HeaderWidth() const {
  QFont font = this->font();
  font.setPointSizeF(std::max(4.0, 9.0 * Zoom()));
  const QFontMetrics metrics(font);
  // The header is wide enough for the largest row number that may show: the last used row, the
  // active row or 100 past the top row, at least three digits. For example, row 12345 gives the
  // width of five '0' plus 10.
  const int last = std::max({book_.LastRow(), book_.Row(), book_.CurrentSheetData().TopRow + 100});
  const int digits = static_cast<int>(WholeNumberText(last).size());
  return metrics.horizontalAdvance(QString(std::max(3, digits), QChar('0'))) + 10;
}

// Scrolling starts after the fixed rows and columns, which are always shown.
int TSheetCanvas::FirstScrollRow() const { return book_.FixedRows() + 1; }
int TSheetCanvas::FirstScrollCol() const { return book_.FixedCols() + 1; }

namespace {

// The rows or columns shown along one axis, each with its first pixel: from
// `start`, the fixed ones 1..`fixed`, then the scrolled ones from `scrolled`
// up to `last`, while the pixel is below `extent`.
template <typename Pixels>
std::vector<std::pair<int, int>> VisibleLines(int fixed, int scrolled, int last, int start, int extent, Pixels pixels) {
  std::vector<std::pair<int, int>> lines;
  int at = start;
  // Fixed lines come first, then the scrolled ones from `scrolled`; a line is taken while its
  // first pixel lies inside the extent, so the last one may be cut off.
  for (int i = 1; i <= fixed && at < extent; ++i) {
    lines.emplace_back(i, at);
    at += pixels(i);
  }
  for (int i = scrolled; i <= last && at < extent; ++i) {
    lines.emplace_back(i, at);
    at += pixels(i);
  }
  return lines;
}

// Where one row or column starts (pixel) and how many pixels it takes;
// start -1 when it is not shown.
struct LineSpan {
  int start = -1;
  int size = 0;
};

// The span of `line` among the `visible` lines (line number, first pixel).
template <typename Pixels>
LineSpan SpanAmong(const std::vector<std::pair<int, int>>& visible, int line, Pixels pixels) {
  LineSpan span;
  // A line that is not among the visible ones keeps start -1.
  for (const auto& [l, start] : visible) {
    if (l == line) {
      span.start = start;
      span.size = pixels(l);
    }
  }
  return span;
}

}  // namespace

std::vector<std::pair<int, int>> TSheetCanvas::VisibleRows() const {
  // A top row that points into the fixed rows is raised to the first scrolled row.
  return VisibleLines(book_.FixedRows(), std::max(book_.CurrentSheetData().TopRow, FirstScrollRow()), kMaxRows,
                      HeaderHeight(), viewport()->height(), [this](int r) { return view_.RowPixels(r); });
}

std::vector<std::pair<int, int>> TSheetCanvas::VisibleCols() const {
  return VisibleLines(book_.FixedCols(), std::max(book_.CurrentSheetData().LeftCol, FirstScrollCol()), kMaxCols,
                      HeaderWidth(), viewport()->width(), [this](int c) { return view_.ColumnPixels(c); });
}

QRect TSheetCanvas::CellRect(int row, int col) const {
  // Row 0 and column 0 are the headers, and (0, 0) is their corner.
  if (row == 0 && col == 0) return QRect(0, 0, HeaderWidth(), HeaderHeight());
  const LineSpan across = col == 0 ? LineSpan{0, HeaderWidth()}
                                   : SpanAmong(VisibleCols(), col, [this](int c) { return view_.ColumnPixels(c); });
  const LineSpan down = row == 0 ? LineSpan{0, HeaderHeight()}
                                 : SpanAmong(VisibleRows(), row, [this](int r) { return view_.RowPixels(r); });
  // A cell scrolled out of view gives an empty rectangle.
  if (across.start < 0 || down.start < 0) return QRect();
  return QRect(across.start, down.start, across.size, down.size);
}

void TSheetCanvas::CellAt(const QPoint& point, int& row, int& col) const {
  // -1 is left for a point past every shown row or column.
  row = -1;
  col = -1;
  if (point.y() < HeaderHeight()) {
    row = 0;
  } else {
    for (const auto& [r, top] : VisibleRows()) {
      if (point.y() >= top && point.y() < top + view_.RowPixels(r)) row = r;
    }
  }
  if (point.x() < HeaderWidth()) {
    col = 0;
  } else {
    for (const auto& [c, left] : VisibleCols()) {
      if (point.x() >= left && point.x() < left + view_.ColumnPixels(c)) col = c;
    }
  }
}

const QFont& TSheetCanvas::FontOf(std::uint32_t style) {
  // Fonts are built once per style index at the current zoom and kept in fonts_.
  auto it = fonts_.find(style);
  if (it != fonts_.end()) return it->second;
  const workbook::TCellFont& f = book_.Style(style).Font;
  QFont font(QString::fromStdString(f.Face));
  // The size is the style's size times the zoom, at least 1 point.
  font.setPointSizeF(std::max(1.0, f.Size * Zoom()));
  font.setBold(f.Bold);
  font.setItalic(f.Italic);
  font.setUnderline(f.Underline);
  font.setStrikeOut(f.Strikeout);
  return fonts_.emplace(style, font).first->second;
}

void TSheetCanvas::SyncScrollBars() {
  // syncing_ keeps scrollContentsBy, which the setValue calls below may set off, from writing
  // half-set bar values back into the book.
  syncing_ = true;
  const workbook::TSheetData& sheet = book_.CurrentSheetData();
  // Rows a page holds: the visible ones less the fixed ones and one that may be cut off, at least
  // 1.
  const int rowsShown = std::max(1, static_cast<int>(VisibleRows().size()) - sheet.FixedRows - 1);
  const int colsShown = std::max(1, static_cast<int>(VisibleCols().size()) - sheet.FixedCols - 1);
  // The scroll range reaches a good way past the used area, as in any
  // spreadsheet, and grows as the user goes further.
  const int lastRow = std::min(kMaxRows, std::max({sheet.LastRow(), sheet.ActiveRow, sheet.TopRow}) + rowsShown + 200);
  const int lastCol = std::min(kMaxCols, std::max({sheet.LastCol(), sheet.ActiveCol, sheet.LeftCol}) + colsShown + 20);
  // The maximum is the last top row that still shows lastRow; for example, a lastRow of 260 with
  // 30 rows shown gives 231.
  verticalScrollBar()->setRange(FirstScrollRow(), std::max(FirstScrollRow(), lastRow - rowsShown + 1));
  verticalScrollBar()->setPageStep(rowsShown);
  verticalScrollBar()->setValue(std::max(sheet.TopRow, FirstScrollRow()));
  horizontalScrollBar()->setRange(FirstScrollCol(), std::max(FirstScrollCol(), lastCol - colsShown + 1));
  horizontalScrollBar()->setPageStep(colsShown);
  horizontalScrollBar()->setValue(std::max(sheet.LeftCol, FirstScrollCol()));
  syncing_ = false;
  // The in-cell editor follows its cell, hides while the cell is scrolled out, and is at least 120
  // pixels wide.
  if (editor_ != nullptr) {
    const QRect rect = CellRect(editRow_, editCol_);
    if (rect.isEmpty()) {
      editor_->hide();
    } else {
      editor_->setGeometry(rect.adjusted(0, 0, std::max(0, 120 - rect.width()), 0));
      editor_->show();
    }
  }
}

void TSheetCanvas::scrollContentsBy(int, int) {
  // Except while SyncScrollBars sets the bars, the bars' values become the sheet's top row and
  // left column.
  if (syncing_) return;
  book_.SetTopLeft(verticalScrollBar()->value(), horizontalScrollBar()->value());
}

void TSheetCanvas::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  SyncScrollBars();
}

void TSheetCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // An edit in progress is committed before the click selects.
  view_.EndEdit(true);
  setFocus();
  int row = 0;
  int col = 0;
  CellAt(event->position().toPoint(), row, col);
  if (row < 0 || col < 0) return;
  const bool extend = (event->modifiers() & Qt::ShiftModifier) != 0;
  // Control adds a range, while Shift extends from the anchor kept from an earlier press.
  additive_ = (event->modifiers() & Qt::ControlModifier) != 0;
  if (row == 0 && col == 0) {
    // The corner selects with the same call as Ctrl+A.
    book_.SetSelection(-1, -1, -1, -1);
    drag_ = TDrag::None;
    return;
  }
  if (row == 0) {
    drag_ = TDrag::Cols;
    if (!extend) anchorCol_ = col;
    if (additive_)
      book_.AddSelection(-1, anchorCol_, -1, col);
    else
      book_.SetSelection(-1, anchorCol_, -1, col);
    return;
  }
  if (col == 0) {
    drag_ = TDrag::Rows;
    if (!extend) anchorRow_ = row;
    if (additive_)
      book_.AddSelection(anchorRow_, -1, row, -1);
    else
      book_.SetSelection(anchorRow_, -1, row, -1);
    return;
  }
  drag_ = TDrag::Cells;
  // Shift extends from the anchor without moving it; Control adds a one-cell range there; a plain
  // click makes the cell active. Both of the last two move the anchor.
  if (extend) {
    book_.SetSelection(anchorRow_, anchorCol_, row, col);
  } else if (additive_) {
    anchorRow_ = row;
    anchorCol_ = col;
    book_.AddSelection(row, col, row, col);
  } else {
    anchorRow_ = row;
    anchorCol_ = col;
    book_.SetActiveCell(row, col);
  }
}

void TSheetCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (drag_ == TDrag::None || !(event->buttons() & Qt::LeftButton)) return;
  int row = 0;
  int col = 0;
  CellAt(event->position().toPoint(), row, col);
  TRange dragged;
  // A drag needs a line on the axis it runs along; over a header or outside every line the
  // selection is left alone.
  if (drag_ == TDrag::Cells && row >= 1 && col >= 1) {
    dragged = TRange{std::min(anchorRow_, row), std::min(anchorCol_, col), std::max(anchorRow_, row),
                     std::max(anchorCol_, col)};
  } else if (drag_ == TDrag::Rows && row >= 1) {
    dragged = TRange{std::min(anchorRow_, row), 1, std::max(anchorRow_, row), kMaxCols};
  } else if (drag_ == TDrag::Cols && col >= 1) {
    dragged = TRange{1, std::min(anchorCol_, col), kMaxRows, std::max(anchorCol_, col)};
  } else {
    return;
  }
  // The range being dragged is the last one; the active cell stays where
  // the drag began.
  std::vector<TRange> ranges = book_.CurrentSheetData().Selection;
  // With Control, the drag replaces the range its press added, which is the last one; otherwise it
  // is the only range.
  if (additive_) {
    ranges.back() = dragged;
  } else {
    ranges = {dragged};
  }
  // The active cell is the anchor, with row 1 for a column drag and column 1 for a row drag.
  book_.SetSelectionRanges(ranges, drag_ == TDrag::Cols ? 1 : anchorRow_, drag_ == TDrag::Rows ? 1 : anchorCol_);
}

void TSheetCanvas::mouseReleaseEvent(QMouseEvent*) { drag_ = TDrag::None; }

void TSheetCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  int row = 0;
  int col = 0;
  CellAt(event->position().toPoint(), row, col);
  if (row < 0 || col < 0) return;
  // The double click is signalled for headers too, but editing starts only in a cell and only when
  // no edit runs.
  emit view_.OnDblClick(row, col);
  if (row >= 1 && col >= 1 && !view_.IsEditing()) view_.StartEdit();
}

void TSheetCanvas::MoveActive(int dRow, int dCol, bool extend) {
  const workbook::TSheetData& sheet = book_.CurrentSheetData();
  if (extend) {
    // The far corner of the selection moves; the active cell stays.
    const TRange range = sheet.Selection.back();
    // On each axis, the far corner is the range's side opposite the active cell; for example, rows
    // 3 to 8 with the active row 3 move row 8.
    int farRow = range.Row1 == sheet.ActiveRow ? range.Row2 : range.Row1;
    int farCol = range.Col1 == sheet.ActiveCol ? range.Col2 : range.Col1;
    farRow = std::clamp(farRow + dRow, 1, kMaxRows);
    farCol = std::clamp(farCol + dCol, 1, kMaxCols);
    const int activeRow = sheet.ActiveRow;
    const int activeCol = sheet.ActiveCol;
    book_.SetSelection(activeRow, activeCol, farRow, farCol);
    book_.SetActiveCell(activeRow, activeCol, true);
  } else {
    // A plain move keeps within the sheet and resets the anchor, so a later Shift-click extends
    // from here.
    book_.SetActiveCell(std::clamp(sheet.ActiveRow + dRow, 1, kMaxRows),
                        std::clamp(sheet.ActiveCol + dCol, 1, kMaxCols));
    anchorRow_ = book_.Row();
    anchorCol_ = book_.Col();
  }
  view_.ShowActiveCell();
}

void TSheetCanvas::keyPressEvent(QKeyEvent* event) {
  const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0;
  const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
  // A page is the visible rows less the fixed ones and two, at least 1.
  const int page = std::max(1, static_cast<int>(VisibleRows().size()) - book_.FixedRows() - 2);
  switch (event->key()) {
    case Qt::Key_Up:
      MoveActive(-1, 0, shift);
      return;
    case Qt::Key_Down:
      MoveActive(1, 0, shift);
      return;
    case Qt::Key_Left:
      MoveActive(0, -1, shift);
      return;
    case Qt::Key_Right:
      MoveActive(0, 1, shift);
      return;
    case Qt::Key_PageUp:
      // Control with PageUp or PageDown is ignored so that the event passes on to the parent.
      if (!control)
        MoveActive(-page, 0, shift);
      else
        event->ignore();
      return;
    case Qt::Key_PageDown:
      if (!control)
        MoveActive(page, 0, shift);
      else
        event->ignore();
      return;
    case Qt::Key_Home:
      if (control)
        book_.SetActiveCell(1, 1);
      else
        book_.SetActiveCell(book_.Row(), 1);
      view_.ShowActiveCell();
      return;
    case Qt::Key_End:
      // End alone does nothing; Control+End goes to the last used cell, at least row 1 and column
      // 1.
      if (control) {
        book_.SetActiveCell(std::max(1, book_.LastRow()), std::max(1, book_.LastCol()));
        view_.ShowActiveCell();
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      MoveActive(shift ? -1 : 1, 0, false);
      return;
    case Qt::Key_Tab:
      MoveActive(0, 1, false);
      return;
    case Qt::Key_Backtab:
      MoveActive(0, -1, false);
      return;
    case Qt::Key_F2:
      view_.StartEdit();
      return;
    case Qt::Key_Delete:
      // Delete does nothing while protection is enabled and locked.
      if (!(book_.EnableProtection() && book_.Protection().Locked)) book_.EditClear(3);
      return;
    default:
      break;
  }
  if (control && event->key() == Qt::Key_A) {
    book_.SetSelection(-1, -1, -1, -1);
    return;
  }
  if (control && event->key() == Qt::Key_C) {
    view_.Copy();
    return;
  }
  if (control && event->key() == Qt::Key_X) {
    view_.Cut();
    return;
  }
  if (control && event->key() == Qt::Key_V) {
    view_.Paste();
    return;
  }
  const QString text = event->text();
  // A printable key pressed without Control starts an edit with that text.
  if (!control && !text.isEmpty() && text.at(0).isPrint()) {
    view_.StartEdit(text, true);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void TSheetCanvas::wheelEvent(QWheelEvent* event) {
  // Every 40 units of wheel angle move one row, so a common notch of 120 moves three; smaller
  // deltas are dropped, not summed.
  const int steps = event->angleDelta().y() / 40;  // three rows a notch
  if (steps == 0) return;
  const workbook::TSheetData& sheet = book_.CurrentSheetData();
  // A negative delta (wheeling down) raises the top row, which is kept within the scrolled rows.
  book_.SetTopLeft(std::clamp(sheet.TopRow - steps, FirstScrollRow(), kMaxRows), sheet.LeftCol);
}

void TSheetCanvas::StartEditor(const QString& text) {
  // Only one editor exists at a time, so an earlier one is stopped first.
  StopEditor();
  editRow_ = book_.Row();
  editCol_ = book_.Col();
  editor_ = new QLineEdit(viewport());
  editor_->setFrame(false);
  // The editor takes the cell's font, or that of style 0 for a position with no cell.
  editor_->setFont(FontOf(book_.Cell(editRow_, editCol_) ? book_.Cell(editRow_, editCol_)->Style : 0));
  editor_->setText(text);
  editor_->installEventFilter(this);
  // Typing in the cell is copied into the edit bar.
  connect(editor_, &QLineEdit::textEdited, &view_, [this](const QString& t) { view_.EditBar()->setText(t); });
  view_.EditBar()->setText(text);
  // SyncScrollBars also places the editor over its cell.
  SyncScrollBars();
  editor_->show();
  editor_->setFocus();
}

void TSheetCanvas::StopEditor() {
  if (editor_ == nullptr) return;
  QLineEdit* editor = editor_;
  // editor_ is cleared first so that SyncScrollBars and eventFilter no longer reach the editor;
  // deleteLater deletes it only once control returns to the event loop.
  editor_ = nullptr;
  editor->removeEventFilter(this);
  editor->hide();
  editor->deleteLater();
  setFocus();
}

bool TSheetCanvas::eventFilter(QObject* object, QEvent* event) {
  // Only the keys that end an edit are taken from the editor: Escape cancels, while Return, Enter,
  // Tab, Up and Down commit and move; any other key reaches the line edit.
  if (object == editor_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Escape:
        view_.EndEdit(false);
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        view_.EndEdit(true);
        // EndEdit comes before the move, so the text goes into the cell it was typed for.
        MoveActive((key->modifiers() & Qt::ShiftModifier) ? -1 : 1, 0, false);
        return true;
      case Qt::Key_Tab:
        view_.EndEdit(true);
        MoveActive(0, 1, false);
        return true;
      case Qt::Key_Up:
      case Qt::Key_Down:
        view_.EndEdit(true);
        MoveActive(key->key() == Qt::Key_Up ? -1 : 1, 0, false);
        return true;
      default:
        break;
    }
  }
  return QAbstractScrollArea::eventFilter(object, event);
}

}  // namespace kvx
