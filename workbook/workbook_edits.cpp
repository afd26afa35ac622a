// The workbook's edits: clearing, cut, copy and paste, cell styles and
// column and row sizes.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "workbook/formula_engine.h"
#include "workbook/text_and_range_helpers.h"
#include "workbook/text_span.h"
#include "workbook/workbook.h"

namespace kvx::workbook {

using internal::ClipToUsed;
using internal::Lowered;
using internal::ValidCell;

// ------------------------------------------------------------------ clear

void TWorkbook::ClearRange(int row1, int col1, int row2, int col2, int kind) {
  // Only kinds 1 to 3 do anything: 1 resets content and style, 2 only the style and 3 only the
  // content. Any other kind returns at once without notifying.
  if (kind < 1 || kind > 3) return;
  const TRange range = Resolve(row1, col1, row2, col2, true);
  TSheetData& sheet = MutableCurrent();
  // The loop stops at the last stored row, and the inner loop at each row's last stored cell, so a
  // clear never creates cells. For example, rows 5 to 100 on a sheet storing 20 rows visit only
  // rows 5 to 20.
  const int lastRow = std::min(range.Row2, static_cast<int>(sheet.Rows.size()));
  for (int r = range.Row1; r <= lastRow; ++r) {
    auto& cells = sheet.Rows[r - 1];
    const int lastCol = std::min(range.Col2, static_cast<int>(cells.size()));
    for (int c = range.Col1; c <= lastCol; ++c) {
      TCell& cell = cells[c - 1];
      // A content reset clears kind, text, formula and number together. Kind 3 leaves the style as
      // it was.
      if (kind == 1 || kind == 3) {
        cell.Kind = TCellKind::Empty;
        cell.Text.clear();
        cell.Formula.clear();
        cell.Number = 0.0;
      }
      if (kind == 1 || kind == 2) cell.Style = 0;
    }
  }
  // Only a kind-1 clear that starts at row 1 and column 1 and has -1 for both ends drops the
  // sheet's stored text lines. It also resets textSource_ when textSource_ names this sheet.
  // EditClear produces those arguments when the whole sheet is selected.
  if (kind == 1 && row1 <= 1 && col1 <= 1 && row2 == -1 && col2 == -1) {
    sheet.TextLines.clear();
    if (textSource_.SheetId == sheet.Id) textSource_ = {};
  }
  // ContentChanged is called even when the range held no stored cell.
  ContentChanged();
}

void TWorkbook::EditClear(int kind) {
  // The selection is copied, so the loop does not walk the sheet's own Selection while ClearRange
  // changes the sheet.
  const auto selection = CurrentSheetData().Selection;
  for (const TRange& r : selection) {
    // A range spanning rows 1 to kMaxRows is a whole-column selection, so its row end is passed as
    // -1; the same holds for columns. Selecting everything therefore gives 1, 1, -1, -1, which
    // ClearRange recognises as a whole-sheet clear.
    const bool wholeCols = r.Row1 == 1 && r.Row2 == kMaxRows;
    const bool wholeRows = r.Col1 == 1 && r.Col2 == kMaxCols;
    ClearRange(r.Row1, r.Col1, wholeCols ? -1 : r.Row2, wholeRows ? -1 : r.Col2, kind);
  }
}

// ---------------------------------------------------- cut, copy and paste

void TWorkbook::EditCopy() {
  const TSheetData& sheet = CurrentSheetData();
  // Only the first selected range is copied, narrowed by ClipToUsed.
  const TRange range = ClipToUsed(sheet.Selection.front(), sheet);
  TClipboard clip;
  clip.Rows = range.RowCount();
  clip.Cols = range.ColCount();
  clip.SourceRow = range.Row1;
  clip.SourceCol = range.Col1;
  // Positions with no stored cell (CellAt gives null) stay default-constructed cells in the
  // clipboard.
  clip.Cells.assign(clip.Rows, std::vector<TCell>(clip.Cols));
  // A pending recalculation runs first, so the copied cells carry current results rather than
  // stale ones.
  if (recalcNeeded_) Recalculate();
  for (int r = 0; r < clip.Rows; ++r) {
    for (int c = 0; c < clip.Cols; ++c) {
      if (const TCell* cell = sheet.CellAt(range.Row1 + r, range.Col1 + c)) clip.Cells[r][c] = *cell;
    }
  }
  // Any earlier clipboard is replaced.
  clipboard_ = std::move(clip);
}

void TWorkbook::EditCut() {
  EditCopy();
  // The cleared area is rebuilt from the clipboard's source corner and size. A copy from row 3,
  // column 2 with 4 rows and 2 columns clears rows 3 to 6 and columns 2 to 3.
  const TRange& r = clipboard_.has_value() ? TRange{clipboard_->SourceRow, clipboard_->SourceCol,
                                                    clipboard_->SourceRow + clipboard_->Rows - 1,
                                                    clipboard_->SourceCol + clipboard_->Cols - 1}
                                           : TRange{};
  // Kind 1 removes content and style. Because the ends are real numbers and not -1, the sheet's
  // text lines are kept.
  ClearRange(r.Row1, r.Col1, r.Row2, r.Col2, 1);
}

void TWorkbook::EditPaste() {
  if (!clipboard_) return;
  const int row0 = CurrentSheetData().ActiveRow;
  const int col0 = CurrentSheetData().ActiveCol;
  // The offsets shift relative references in pasted formulas. Copying from B2 (2,2) to D5 (5,4)
  // gives dr 3 and dc 2.
  const int dr = row0 - clipboard_->SourceRow;
  const int dc = col0 - clipboard_->SourceCol;
  TSheetData& sheet = MutableCurrent();
  for (int r = 0; r < clipboard_->Rows; ++r) {
    for (int c = 0; c < clipboard_->Cols; ++c) {
      // Cells that would land beyond the sheet's limits are skipped, and the rest are still
      // pasted.
      if (!ValidCell(row0 + r, col0 + c)) continue;
      TCell cell = clipboard_->Cells[r][c];
      if (cell.Kind == TCellKind::Formula) {
        cell.Formula = MoveRelativeReferences(cell.Formula, dr, dc);
        hasFormulas_ = true;
      }
      // Every clipboard cell, empty ones included, replaces the target cell whole, style and all.
      CellRef(sheet, row0 + r, col0 + c) = std::move(cell);
    }
  }
  // The new selection is the pasted rectangle, cut at kMaxRows and kMaxCols.
  sheet.Selection = {TRange{row0, col0, std::min(kMaxRows, row0 + clipboard_->Rows - 1),
                            std::min(kMaxCols, col0 + clipboard_->Cols - 1)}};
  ContentChanged();
  Notify(TChange::Selection);
}

// Texts are shown as the current sheet displays them. Fields are joined by tabs, and every row,
// the last included, ends with CR/LF. A 2 by 2 clipboard gives "a\tb\r\nc\td\r\n".
std::string TWorkbook::ClipboardText() const {
  if (!clipboard_) return {};
  std::string text;
  const TSheetData& sheet = CurrentSheetData();
  for (int r = 0; r < clipboard_->Rows; ++r) {
    for (int c = 0; c < clipboard_->Cols; ++c) {
      if (c > 0) text += '\t';
      text += DisplayText(sheet, clipboard_->Cells[r][c]);
    }
    text += "\r\n";
  }
  return text;
}

// Lines split at '\n' with one trailing '\r' removed, and fields split at tabs, starting from the
// active cell. An empty field leaves its target cell untouched instead of clearing it. For
// example, "1\t\t3" sets the active cell and the cell two columns right, skipping the one between.
void TWorkbook::PasteText(std::string_view text) {
  const int row0 = CurrentSheetData().ActiveRow;
  const int col0 = CurrentSheetData().ActiveCol;
  int r = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    int c = 0;
    std::size_t fieldStart = 0;
    while (true) {
      const std::size_t tab = line.find('\t', fieldStart);
      const std::string_view field =
          line.substr(fieldStart, tab == std::string_view::npos ? line.npos : tab - fieldStart);
      if (!field.empty()) SetEntry(row0 + r, col0 + c, field);
      ++c;
      // A line ending in a tab yields a final empty field, which is skipped like any other empty
      // field.
      if (tab == std::string_view::npos) break;
      fieldStart = tab + 1;
    }
    ++r;
    // After the last line, end equals the size, so start passes it and the loop ends. A trailing
    // newline therefore adds no empty row.
    start = end + 1;
  }
}

// ----------------------------------------------------------------- styles

std::uint32_t TWorkbook::StyleIndex(const TCellStyle& style) {
  // Styles are interned by StyleKey, so equal styles share one index. A new style is appended and
  // never removed, which keeps existing indices valid. typedAsTextStyles_ becomes true once any
  // interned style has QuotePrefix, and nothing here resets it.
  const std::string key = StyleKey(style);
  const auto it = styleIndex_.find(key);
  if (it != styleIndex_.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(styles_.size());
  styles_.push_back(style);
  styleIndex_.emplace(key, index);
  typedAsTextStyles_ = typedAsTextStyles_ || style.QuotePrefix;
  return index;
}

const TCellStyle& TWorkbook::StyleAt(int sheet, int row, int col) const {
  const TCell* cell = SheetData(sheet).CellAt(row, col);
  // A position with no stored cell reports style 0.
  return styles_[cell ? cell->Style : 0];
}

void TWorkbook::ModifyStyle(const TRange& range, const std::function<void(TCellStyle&)>& change) {
  TSheetData& sheet = MutableCurrent();
  // Only the part of the range that ClipToUsed returns is restyled.
  const TRange clipped = ClipToUsed(range, sheet);
  // The map runs `change` once per distinct original style in the range. For example, 1000 cells
  // using 2 styles call `change` and StyleIndex twice.
  std::unordered_map<std::uint32_t, std::uint32_t> mapped;  // old style -> new style
  for (int r = clipped.Row1; r <= clipped.Row2; ++r) {
    for (int c = clipped.Col1; c <= clipped.Col2; ++c) {
      TCell& cell = CellRef(sheet, r, c);
      auto it = mapped.find(cell.Style);
      if (it == mapped.end()) {
        TCellStyle style = styles_[cell.Style];
        change(style);
        it = mapped.emplace(cell.Style, StyleIndex(style)).first;
      }
      // This must come before the assignment below, because DropSourceOnNewFormat compares the
      // cell's current style with the new one.
      DropSourceOnNewFormat(cell, it->second);
      cell.Style = it->second;
    }
  }
}

void TWorkbook::DropSourceOnNewFormat(TCell& cell, std::uint32_t style) const {
  // A cell shown in another number format is written as shown, no longer
  // as its file had it.
  if (styles_[cell.Style].NumberFormat != styles_[style].NumberFormat) cell.Source = 0;
}

std::string TWorkbook::NumberFormat() const {
  return LocalFormat(StyleAt(current_, Row(), Col()).NumberFormat, Locale());
}

void TWorkbook::SetNumberFormat(std::string_view localPattern) {
  std::string canonical = CanonicalFormat(localPattern, Locale());
  std::string lower = Lowered(canonical);
  // "General" or "Standard", in any case, is stored as the empty pattern.
  if (lower == "general" || lower == "standard") canonical.clear();
  // Each selected range is restyled through ModifyStyle, and ContentChanged runs once after all of
  // them.
  for (const TRange& range : std::vector<TRange>(CurrentSheetData().Selection)) {
    // The format confirmed as it was stays as its file named it.
    ModifyStyle(range, [&](TCellStyle& s) {
      if (s.NumberFormat == canonical) return;
      s.NumberFormat = canonical;
      s.NumberFormatId = 0;
    });
  }
  ContentChanged();
}

void TWorkbook::SetCellNumberFormat(int row, int col, std::string_view localPattern) {
  if (!ValidCell(row, col)) return;
  TCell& cell = CellRef(MutableCurrent(), row, col);
  const TFormatLocale locale = Locale();
  // The cache key combines the cell's style index, the pattern and the locale's separators, since
  // CanonicalFormat depends on the locale. The unit separator keeps the index apart from a pattern
  // starting with digits: style 7 with "12" and style 71 with "2" give different keys. The result
  // is cached as a style index, so later cells with the same style and pattern skip
  // CanonicalFormat and StyleIndex.
  std::string& key = formatKey_;  // reused: no allocation per cell
  key.clear();
  char number[16];
  // Sixteen characters hold any uint32 value, which has at most 10 digits.
  key.append(number, std::to_chars(number, number + sizeof number, cell.Style).ptr);
  key += '\x1f';
  key += localPattern;
  key += locale.Decimal;
  key += locale.Thousands;
  auto it = numberFormatCache_.find(key);
  if (it == numberFormatCache_.end()) {
    TCellStyle style = styles_[cell.Style];
    std::string canonical = CanonicalFormat(localPattern, locale);
    const std::string lower = Lowered(canonical);
    if (lower == "general" || lower == "standard") canonical.clear();
    if (style.NumberFormat != canonical) {
      style.NumberFormat = std::move(canonical);
      style.NumberFormatId = 0;
    }
    it = numberFormatCache_.emplace(key, StyleIndex(style)).first;
  }
  // Only a real change of style drops the source and notifies. Setting the format a cell already
  // has does nothing.
  if (cell.Style != it->second) {
    DropSourceOnNewFormat(cell, it->second);
    cell.Style = it->second;
    ContentChanged();
  }
}

TAlignment TWorkbook::Alignment() const { return StyleAt(current_, Row(), Col()).Alignment; }

void TWorkbook::SetAlignment(const TAlignment& alignment) {
  TAlignment a = alignment;
  // Out-of-range values become the nearest bound. For example, Vertical 7 becomes 3, and
  // Orientation -1 becomes 0.
  a.Horizontal = std::clamp<int>(a.Horizontal, kAlignGeneral, kAlignCentreAcross);
  a.Vertical = std::clamp(a.Vertical, 1, 3);
  a.Orientation = std::clamp(a.Orientation, 0, 3);
  for (const TRange& range : std::vector<TRange>(CurrentSheetData().Selection)) {
    ModifyStyle(range, [&](TCellStyle& s) { s.Alignment = a; });
  }
  ContentChanged();
}

TCellFont TWorkbook::Font() const { return StyleAt(current_, Row(), Col()).Font; }

// Points are converted to twips at 20 per point and rounded: 10.5 points gives 210.
int TWorkbook::FontSizeTwips() const { return static_cast<int>(std::lround(Font().Size * 20.0)); }

void TWorkbook::SetFont(const TCellFont& font) {
  TCellFont f = font;
  // Sizes are clamped to 1 to 409 points, and an empty face name becomes "Arial".
  f.Size = std::clamp(f.Size, 1.0, 409.0);
  if (f.Face.empty()) f.Face = "Arial";
  for (const TRange& range : std::vector<TRange>(CurrentSheetData().Selection)) {
    ModifyStyle(range, [&](TCellStyle& s) { s.Font = f; });
  }
  ContentChanged();
}

TBorders TWorkbook::Borders() const { return StyleAt(current_, Row(), Col()).Borders; }

void TWorkbook::SetBorders(const TBorders& borders) {
  for (const TRange& range : std::vector<TRange>(CurrentSheetData().Selection)) {
    ModifyStyle(range, [&](TCellStyle& s) { s.Borders = borders; });
  }
  ContentChanged();
}

void TWorkbook::SetOutlineBorder(const TBorderLine& line) {
  const TSheetData& sheet = CurrentSheetData();
  for (const TRange& selected : std::vector<TRange>(sheet.Selection)) {
    // The outline follows the edges of the range ClipToUsed returns, not those of the selection as
    // made. For B2:D4, Top goes on B2:D2, Bottom on B4:D4, Left on B2:B4 and Right on D2:D4.
    // Corner B2 gets Top and Left, and a one-row range gets Top and Bottom on the same cells.
    const TRange r = ClipToUsed(selected, CurrentSheetData());
    ModifyStyle(TRange{r.Row1, r.Col1, r.Row1, r.Col2}, [&](TCellStyle& s) { s.Borders.Top = line; });
    ModifyStyle(TRange{r.Row2, r.Col1, r.Row2, r.Col2}, [&](TCellStyle& s) { s.Borders.Bottom = line; });
    ModifyStyle(TRange{r.Row1, r.Col1, r.Row2, r.Col1}, [&](TCellStyle& s) { s.Borders.Left = line; });
    ModifyStyle(TRange{r.Row1, r.Col2, r.Row2, r.Col2}, [&](TCellStyle& s) { s.Borders.Right = line; });
  }
  ContentChanged();
}

TPattern TWorkbook::Pattern() const { return StyleAt(current_, Row(), Col()).Pattern; }

void TWorkbook::SetPattern(const TPattern& pattern) {
  TPattern p = pattern;
  // Pattern numbers outside 0 to 18 become the nearest bound.
  p.Pattern = std::clamp(p.Pattern, 0, 18);
  for (const TRange& range : std::vector<TRange>(CurrentSheetData().Selection)) {
    ModifyStyle(range, [&](TCellStyle& s) { s.Pattern = p; });
  }
  ContentChanged();
}

TProtection TWorkbook::Protection() const { return StyleAt(current_, Row(), Col()).Protection; }

void TWorkbook::SetProtection(bool locked, bool hidden) {
  for (const TRange& range : std::vector<TRange>(CurrentSheetData().Selection)) {
    ModifyStyle(range, [&](TCellStyle& s) { s.Protection = TProtection{locked, hidden}; });
  }
  ContentChanged();
}

// ------------------------------------------------------------------ sizes

namespace {

// Sizes the lines first..last, or every line with `all`: each its own size,
// or with `asDefault` the default size, which the lines then take.
void SizeLines(std::map<int, double>& sizes, double& defaultSize, bool all, int first, int last, double size,
               bool asDefault) {
  // `all` sets the default and drops every line's own size. `asDefault` sets the default for every
  // line without its own size, and erases first..last so those lines take it. For example, widths
  // {3: 20} with asDefault on 3..3 at 12 leave the default at 12 and no entry. Otherwise each line
  // in the range gets its own entry.
  if (all) {
    defaultSize = size;
    sizes.clear();
  } else if (asDefault) {
    defaultSize = size;
    for (int line = first; line <= last; ++line) sizes.erase(line);
  } else {
    for (int line = first; line <= last; ++line) sizes[line] = size;
  }
}

// Hides the lines first..last, or shows them.
void HideLines(std::set<int>& hiddenLines, int first, int last, bool hidden) {
  for (int line = first; line <= last; ++line) {
    if (hidden)
      hiddenLines.insert(line);
    else
      hiddenLines.erase(line);
  }
}

}  // namespace

void TWorkbook::SetColWidth(int col1, int col2, double width, bool asDefault) {
  // Infinite or NaN sizes are ignored, and the rest are clamped to 0 to 255.
  if (!std::isfinite(width)) return;
  width = std::clamp(width, 0.0, 255.0);
  TSheetData& sheet = MutableCurrent();
  // Both ends below 1 means every column. In that case SizeLines ignores the empty range.
  const bool all = col1 < 1 && col2 < 1;
  const TRange r = all ? TRange{} : Resolve(1, col1, 1, col2, false);
  SizeLines(sheet.ColWidths, sheet.DefaultColWidth, all, r.Col1, r.Col2, width, asDefault);
  Changed(TChange::Structure);
}

void TWorkbook::SetRowHeight(int row1, int row2, double height, bool asDefault) {
  if (!std::isfinite(height)) return;
  height = std::clamp(height, 0.0, 409.0);
  TSheetData& sheet = MutableCurrent();
  const bool all = row1 < 1 && row2 < 1;
  const TRange r = all ? TRange{} : Resolve(row1, 1, row2, 1, false);
  // The last row is cut to the stored rows plus 1000, but never below Row1, so a whole-column
  // range does not write an entry for every possible row. On a sheet with 50 rows, rows 1 to
  // kMaxRows set rows 1 to 1050.
  const int last = std::min(r.Row2, std::max(r.Row1, static_cast<int>(sheet.Rows.size()) + 1000));
  SizeLines(sheet.RowHeights, sheet.DefaultRowHeight, all, r.Row1, last, height, asDefault);
  Changed(TChange::Structure);
}

double TWorkbook::MeasureText(const std::string& text, const TCellFont& font) const {
  if (measurer_) return measurer_(text, font);
  // Without a view: count characters (not bytes) scaled by the font size
  // relative to 10 points, bold a little wider.
  double count = 0.0;
  for (unsigned char c : text) {
    // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so "é" counts once.
    // "abc" in 12-point bold measures 3 * 12 / 10 * 1.1 = 3.96.
    if ((c & 0xC0) != 0x80) count += 1.0;
  }
  return count * font.Size / 10.0 * (font.Bold ? 1.1 : 1.0);
}

std::vector<std::string> TWorkbook::WrappedLines(int sheet, int row, int col, const std::string& text) const {
  const TCellFont& font = StyleAt(sheet, row, col).Font;
  // A character's room to spare, so that the small differences between
  // the screen's and the printer's fonts break no line differently.
  const double width = std::max(1.0, SheetData(sheet).ColWidth(col) - 1.0);
  return WrapText(text, width, [this, &font](const std::string& line) { return MeasureText(line, font); });
}

void TWorkbook::SetColWidthAuto(int row1, int col1, int row2, int col2) { FitColWidths(row1, col1, row2, col2, false); }

void TWorkbook::WidenColsToFit(int row1, int col1, int row2, int col2) { FitColWidths(row1, col1, row2, col2, true); }

// Each column gets its widest displayed text plus 1, measured in that cell's font. A widest text
// measuring 7.4 gives 8.4. Columns with no non-empty cell keep their width, and with widenOnly a
// column already at least that wide is skipped.
void TWorkbook::FitColWidths(int row1, int col1, int row2, int col2, bool widenOnly) {
  const TRange range = Resolve(row1, col1, row2, col2, true);
  const TSheetData& source = CurrentSheetData();
  // Widest text per column of the range (-1: no cell in it).
  const int firstCol = std::max(range.Col1, 1);
  std::vector<double> widths(static_cast<std::size_t>(std::max(range.Col2 - firstCol + 1, 0)), -1.0);
  const int lastRow = std::min(range.Row2, static_cast<int>(source.Rows.size()));
  for (int r = range.Row1; r <= lastRow; ++r) {
    const auto& cells = source.Rows[r - 1];
    const int lastCol = std::min(range.Col2, static_cast<int>(cells.size()));
    for (int c = firstCol; c <= lastCol; ++c) {
      const TCell& cell = cells[c - 1];
      if (cell.Kind == TCellKind::Empty) continue;
      const double w = MeasureText(DisplayText(source, cell), styles_[cell.Style].Font) + 1.0;
      double& widest = widths[static_cast<std::size_t>(c - firstCol)];
      widest = std::max(widest, w);
    }
  }
  // When no cell in the range holds anything, the method returns before taking the sheet for
  // change and sends no notification.
  if (std::all_of(widths.begin(), widths.end(), [](double w) { return w < 0; })) return;
  TSheetData& sheet = MutableCurrent();
  bool changed = false;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    if (widths[i] < 0) continue;
    const int col = firstCol + static_cast<int>(i);
    const double width = std::clamp(widths[i], 1.0, 255.0);
    if (widenOnly && width <= sheet.ColWidth(col)) continue;
    sheet.ColWidths[col] = width;
    changed = true;
  }
  // Structure listeners are notified only when at least one width was set.
  if (changed) Changed(TChange::Structure);
}

// A row's height is its tallest font size times kLinePitch times its wrapped line count, capped at
// 409. A 10-point font wrapped to 3 lines gives 30 * kLinePitch. Empty cells without a style add
// nothing, and a row with nothing loses its own height.
void TWorkbook::SetRowHeightAuto(int row1, int col1, int row2, int col2) {
  const TRange range = Resolve(row1, col1, row2, col2, true);
  TSheetData& sheet = MutableCurrent();
  // lastRow is at least Row1, so a single row beyond the stored rows still has its own height
  // erased.
  const int lastRow = std::min(range.Row2, std::max(static_cast<int>(sheet.Rows.size()), range.Row1));
  for (int r = range.Row1; r <= lastRow; ++r) {
    double points = 0.0;
    if (r <= static_cast<int>(sheet.Rows.size())) {
      const auto& cells = sheet.Rows[r - 1];
      const int lastCol = std::min(range.Col2, static_cast<int>(cells.size()));
      for (int c = range.Col1; c <= lastCol; ++c) {
        const TCell& cell = cells[c - 1];
        const TCellStyle& style = styles_[cell.Style];
        // A cell that does not wrap, or is empty, counts as one line. A styled empty cell still
        // counts its font size for that line.
        std::size_t lines = 1;
        if (Wraps(style.Alignment) && cell.Kind != TCellKind::Empty)
          lines = WrappedLines(current_, r, c, DisplayText(sheet, cell)).size();
        if (cell.Kind != TCellKind::Empty || cell.Style != 0)
          points = std::max(points, style.Font.Size * kLinePitch * static_cast<double>(lines));
      }
    }
    if (points <= 0.0) {
      sheet.RowHeights.erase(r);
    } else {
      sheet.RowHeights[r] = std::min(409.0, points);
    }
  }
  Changed(TChange::Structure);
}

void TWorkbook::SetColHidden(int col1, int col2, bool hidden) {
  // Hiding or showing only changes HiddenCols, and the cells are left as they are. Structure
  // listeners are notified on every call.
  const TRange r = Resolve(1, col1, 1, col2, true);
  HideLines(MutableCurrent().HiddenCols, r.Col1, r.Col2, hidden);
  Changed(TChange::Structure);
}

void TWorkbook::SetRowHidden(int row1, int row2, bool hidden) {
  const TRange r = Resolve(row1, 1, row2, 1, true);
  HideLines(MutableCurrent().HiddenRows, r.Row1, r.Row2, hidden);
  Changed(TChange::Structure);
}

void TWorkbook::SetFixedRows(int rows) {
  // At most kMaxRows - 1 rows can be fixed. Setting the current value again returns without
  // notifying.
  rows = std::clamp(rows, 0, kMaxRows - 1);
  if (rows == FixedRows()) return;
  MutableCurrent().FixedRows = rows;
  Notify(TChange::View);
}

void TWorkbook::SetFixedCols(int cols) {
  // Columns follow the same rule as rows: at most kMaxCols - 1, and no notification when the value
  // is unchanged.
  cols = std::clamp(cols, 0, kMaxCols - 1);
  if (cols == FixedCols()) return;
  MutableCurrent().FixedCols = cols;
  Notify(TChange::View);
}

}  // namespace kvx::workbook
