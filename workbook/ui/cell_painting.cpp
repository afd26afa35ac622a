/*
 * Turns a cell's text into what a painter draws. LayOutCellText takes the cell's alignment from
 * the workbook and breaks a wrapped text into the workbook's lines. It finds the columns the text
 * spans by workbook::TextSpan and yields a TCellText with its rectangle, clip and flags.
 * DrawCellText then paints that result, line by line and spread to both edges where justified.
 * Turned texts and fill patterns have their own helpers, and TextRoom hands a painted row's widths
 * to the span routines.
 */
#include "workbook/ui/cell_painting.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace kvx {

namespace {

using workbook::kAlignCentre;
using workbook::kAlignCentreAcross;
using workbook::kAlignFill;
using workbook::kAlignJustify;
using workbook::kAlignLeft;
using workbook::kAlignRight;

// Maps the workbook's horizontal code to a Qt flag; fill and justify start from the left, and
// general or any code not listed takes the caller's `general`.
int HorizontalFlag(int code, int general) {
  switch (code) {
    case kAlignLeft:
    case kAlignFill:
    case kAlignJustify:
      return Qt::AlignLeft;
    case kAlignCentre:
    case kAlignCentreAcross:
      return Qt::AlignHCenter;
    case kAlignRight:
      return Qt::AlignRight;
    default:
      return general;
  }
}

// Vertical code 1 gives top, 2 gives centre, and any other code gives bottom.
int VerticalFlag(int code) {
  if (code == 1) return Qt::AlignTop;
  return code == 2 ? Qt::AlignVCenter : Qt::AlignBottom;
}

}  // namespace

TCellText LayOutCellText(const TPaintedRow& row, int col, double left, const TCellTextInput& input,
                         const QFontMetricsF& metrics) {
  const workbook::TAlignment& alignment = row.Book.StyleAt(row.Sheet, row.Row, col).Alignment;
  TCellText out;
  out.Text = input.Text;
  out.Flags = HorizontalFlag(alignment.Horizontal, input.General) | VerticalFlag(alignment.Vertical);
  if (workbook::TWorkbook::Wraps(alignment)) {
    for (const std::string& line : row.Book.WrappedLines(row.Sheet, row.Row, col, input.Text.toStdString()))
      out.Lines << QString::fromStdString(line);
    out.Justified = alignment.Horizontal == kAlignJustify;
    // The pitch of the optimal row height, in the painter's units.
    const double points = row.Book.SheetData(row.Sheet).RowHeight(row.Row);
    const double fontPoints = row.Book.StyleAt(row.Sheet, row.Row, col).Font.Size;
    // The pitch scales the font's line pitch from points to the painter's units by the row's drawn
    // height over its height in points. For example, 10-point type in a 15-point row drawn 30
    // units high gives 10 × kLinePitch × 2. A row height of 0 or less makes the whole drawn height
    // the pitch.
    out.LinePitch = points > 0 ? fontPoints * workbook::TWorkbook::kLinePitch * row.Height / points : row.Height;
  }
  // The cells the text is shown across, by the rule the print area follows.
  const double needed = metrics.horizontalAdvance(out.Text);
  const workbook::TTextSpan span = workbook::TextSpan(row.Book, row.Sheet, row.Row, col, needed, TextRoom(row));
  double textLeft = left;
  double right = left + row.ColumnWidth(col);
  // The rectangle grows left over the span's columns before `col` and right over those after it,
  // then loses the padding on both sides; its width is kept at 0 or more.
  for (int c = span.First; c < col; ++c) textLeft -= row.ColumnWidth(c);
  for (int c = col + 1; c <= span.Last; ++c) right += row.ColumnWidth(c);
  out.Rect = QRectF(textLeft + row.Padding, row.Top, std::max(0.0, right - textLeft - 2 * row.Padding), row.Height);
  // A number wider than even its span is replaced by what FitNumber shows in that width.
  if (input.FitNumber && needed > out.Rect.width()) {
    out.Text = input.FitNumber(out.Text, out.Rect.width());
  } else if (alignment.Horizontal == kAlignFill && needed > 0) {
    // A fill repeats the text as many whole times as fit, at least once; for example, a text 12
    // wide in a width of 50 is repeated 4 times.
    out.Text = out.Text.repeated(std::max(1, static_cast<int>(out.Rect.width() / needed)));
  }
  // Lines the painter's fonts make wider than the cell (a printer's beside
  // the screen's) break again where the painted width ends, so that no
  // word is cut and words keep their spaces.
  const auto tooWide = [&](const QString& line) {
    return line.contains(' ') && metrics.horizontalAdvance(line) > out.Rect.width();
  };
  // Only lines with a blank count, since a single word cannot break; the whole text is then
  // wrapped again to the painted width, replacing the workbook's lines.
  if (std::any_of(out.Lines.begin(), out.Lines.end(), tooWide)) {
    out.Lines.clear();
    const auto measure = [&metrics](const std::string& line) {
      return metrics.horizontalAdvance(QString::fromStdString(line));
    };
    for (const std::string& line : workbook::WrapText(input.Text.toStdString(), out.Rect.width(), measure))
      out.Lines << QString::fromStdString(line);
  }
  // The clip gives the padding back so the text may use the margin, but never reaches past the
  // pane's edges.
  const double clipLeft = std::max(row.PaneLeft, out.Rect.left() - row.Padding);
  const double clipRight = std::min(row.PaneRight, out.Rect.right() + row.Padding);
  out.Clip = QRectF(clipLeft, row.Top, std::max(0.0, clipRight - clipLeft), row.Height);
  return out;
}

void DrawCellText(QPainter& painter, const TCellText& text) {
  // A clip with no width, as for a text wholly outside the pane, draws nothing.
  if (text.Clip.isEmpty()) return;
  painter.save();
  painter.setClipRect(text.Clip);
  if (text.Lines.isEmpty()) {
    painter.drawText(text.Rect, text.Flags, text.Text);
    painter.restore();
    return;
  }
  const QFontMetricsF metrics(painter.font(), painter.device());
  const double lineHeight = text.LinePitch;
  const double block = lineHeight * static_cast<double>(text.Lines.size());
  double y = text.Rect.top();
  // The block of lines, each LinePitch high, starts at the rectangle's top unless the flags put
  // its bottom on the rectangle's bottom or centre it.
  if (text.Flags & Qt::AlignBottom) y = text.Rect.bottom() - block;
  if (text.Flags & Qt::AlignVCenter) y = text.Rect.center().y() - block / 2;
  const int horizontal = text.Flags & Qt::AlignHorizontal_Mask;
  for (qsizetype i = 0; i < text.Lines.size(); ++i, y += lineHeight) {
    const QRectF lineRect(text.Rect.left(), y, text.Rect.width(), lineHeight);
    const QStringList words = text.Lines[i].split(' ', Qt::SkipEmptyParts);
    // The last line, a line of one word and every line of a text that is not justified are drawn
    // by the horizontal flag.
    if (!text.Justified || i + 1 == text.Lines.size() || words.size() < 2) {
      painter.drawText(lineRect, horizontal | Qt::AlignVCenter, text.Lines[i]);
      continue;
    }
    // The words from edge to edge, the room left shared by the gaps.
    double used = 0.0;
    for (const QString& word : words) used += metrics.horizontalAdvance(word);
    // The gap is the width left over shared by the gaps between words, never negative. For
    // example, a width of 100 with words 20, 30 and 20 wide gives (100 − 70) / 2 = 15.
    const double gap = std::max(0.0, (lineRect.width() - used) / static_cast<double>(words.size() - 1));
    double x = lineRect.left();
    for (const QString& word : words) {
      painter.drawText(QRectF(x, y, lineRect.right() - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, word);
      x += metrics.horizontalAdvance(word) + gap;
    }
  }
  painter.restore();
}

Qt::BrushStyle PatternBrush(int pattern) {
  // Patterns 11 to 16 give the same brushes as 5 to 10, and any value not listed gives
  // Dense7Pattern.
  switch (pattern) {
    case 2:
      return Qt::Dense3Pattern;  // medium grey
    case 3:
      return Qt::Dense2Pattern;  // dark grey
    case 4:
      return Qt::Dense5Pattern;  // light grey
    case 5:
      return Qt::HorPattern;
    case 6:
      return Qt::VerPattern;
    case 7:
      return Qt::BDiagPattern;
    case 8:
      return Qt::FDiagPattern;
    case 9:
      return Qt::CrossPattern;
    case 10:
      return Qt::DiagCrossPattern;
    case 11:
      return Qt::HorPattern;
    case 12:
      return Qt::VerPattern;
    case 13:
      return Qt::BDiagPattern;
    case 14:
      return Qt::FDiagPattern;
    case 15:
      return Qt::CrossPattern;
    case 16:
      return Qt::DiagCrossPattern;
    case 17:
      return Qt::Dense6Pattern;
    default:
      return Qt::Dense7Pattern;
  }
}

void DrawTurnedCellText(QPainter& painter, const QRectF& cell, double padding, int orientation, const QString& text) {
  const QRectF textRect = cell.adjusted(padding, 0, -padding, 0);
  painter.save();
  painter.setClipRect(cell);
  // Orientations 2 and 3 rotate about the text rectangle's centre, with width and height swapped
  // so the turned rectangle covers the cell; any other orientation stacks the text.
  if (orientation == 2 || orientation == 3) {
    painter.translate(textRect.center());
    painter.rotate(orientation == 2 ? -90 : 90);
    const QRectF turned(-textRect.height() / 2, -textRect.width() / 2, textRect.height(), textRect.width());
    painter.drawText(turned, Qt::AlignCenter, text);
  } else {
    QString stacked;
    // Each UTF-16 unit goes on its own line, with no line feed after the last.
    for (int i = 0; i < text.size(); ++i) stacked += text.mid(i, 1) + (i + 1 < text.size() ? "\n" : "");
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, stacked);
  }
  painter.restore();
}

workbook::TTextRoom TextRoom(const TPaintedRow& row) { return {row.ColumnWidth, row.Padding, row.NumbersRunOn}; }

}  // namespace kvx
