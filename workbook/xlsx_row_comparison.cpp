/*
 * Compares a sheet read back from a file with the held workbook one row at a time, while the cell
 * walk goes on. Begin resets the per-sheet state and collects that sheet's formatted empty cells
 * and text cells, sorted by row. For each row not yet done, Through then puts those cells in,
 * shifts 1904 dates, restores cut texts and compares the row, clearing it once it matches. End
 * carries the comparison to the last row either side fills, and MissingSheet reports a held sheet
 * the file lacks. For each sheet, the calls go Begin, Through with rising rows, then End; the
 * first difference is left in `found_`.
 */
#include "workbook/xlsx_row_comparison.h"

#include <algorithm>
#include <utility>

#include "workbook/cell_reference.h"
#include "workbook/xlsx_package.h"

namespace kvx::workbook {

TRowComparison::TRowComparison(const TWorkbook& held, int fileSheets, bool date1904, bool textsCut,
                               TStyleOfFormat styleOf, std::uint32_t firstFormat, TReadBack& found)
    : held_(held),
      named_(held.NumSheets() > 1 || fileSheets > 1),
      date1904_(date1904),
      textsCut_(textsCut),
      styleOf_(std::move(styleOf)),
      firstFormat_(firstFormat),
      found_(found) {}

void TRowComparison::Begin(const TWorkbook& back, int sheet, const std::vector<TXlsxFormattedCell>* formatted,
                           const std::vector<TXlsxTextCell>& texts) {
  sheet_ = sheet;
  done_ = 0;
  // A sheet number past the held sheets, or with a different name, is reported at A1 on its first
  // row and never compared cell by cell.
  otherSheet_ = sheet > held_.NumSheets() || held_.SheetName(sheet) != back.SheetName(sheet);
  last_ = sheet <= held_.NumSheets() ? held_.SheetData(sheet).LastRow() : 0;
  sheetName_ = sheet <= held_.NumSheets() ? held_.SheetName(sheet) : back.SheetName(sheet);
  prefix_ = named_ ? sheetName_ + "!" : "";
  formatted_.clear();
  texts_.clear();
  nextFormatted_ = nextText_ = 0;
  // Cells outside 1..kMaxRows and 1..kMaxCols are dropped, matching the reader's own limits.
  const auto inSheet = [](int row, int col) { return row >= 1 && col >= 1 && row <= kMaxRows && col <= kMaxCols; };
  if (formatted != nullptr) {
    for (const TXlsxFormattedCell& one : *formatted) {
      if (inSheet(one.Row, one.Col)) formatted_.push_back(&one);
    }
  }
  for (const TXlsxTextCell& text : texts) {
    if (text.Sheet + 1 == sheet && inSheet(text.Row, text.Col)) texts_.push_back(&text);
  }
  // In the file's order within a row: the later of two for one cell wins,
  // as when they are put in after the whole sheet.
  const auto byRow = [](const auto* a, const auto* b) { return a->Row < b->Row; };
  std::stable_sort(formatted_.begin(), formatted_.end(), byRow);
  std::stable_sort(texts_.begin(), texts_.end(), byRow);
  // After sorting, back() holds the highest row, so `last_` covers every row any source fills.
  if (!formatted_.empty()) last_ = std::max(last_, formatted_.back()->Row);
  if (!texts_.empty()) last_ = std::max(last_, texts_.back()->Row);
}

// The two cursors only move forward, which relies on the sorted lists and on rising `row`. Returns
// true at the first difference.
bool TRowComparison::Through(TWorkbook& back, int row) {
  TSheetData& data = back.MutableSheetData(sheet_);
  for (int r = done_ + 1; r <= row; ++r) {
    for (; nextFormatted_ < formatted_.size() && formatted_[nextFormatted_]->Row == r; ++nextFormatted_) {
      PutFormattedEmptyCell(data, *formatted_[nextFormatted_], styleOf_);
    }
    for (; nextText_ < texts_.size() && texts_[nextText_]->Row == r; ++nextText_) {
      PutTextCell(data, *texts_[nextText_], firstFormat_, styleOf_);
    }
    // A row past the read rows has no cells to adjust, but it is still compared, since the held
    // sheet may have cells there.
    std::vector<TCell>* cells = r <= static_cast<int>(data.Rows.size()) ? &data.Rows[r - 1] : nullptr;
    if (date1904_ && cells != nullptr) ShiftDatesFrom1904(back, *cells, dateStyle_);
    if (textsCut_ && cells != nullptr && !otherSheet_) TakeCutTexts(r, *cells);
    if (otherSheet_) {
      // A sheet the workbook lacks or names otherwise.
      found_.Cell = sheetName_ + "!A1";
      // From is filled only when the held workbook has this sheet number.
      if (sheet_ <= held_.NumSheets()) found_.From = held_.EntryOn(sheet_, 1, 1, held_.Locale());
      found_.As = back.EntryOn(sheet_, 1, 1, back.Locale());
      return true;
    }
    if (RowReadsOtherwise(held_, sheet_, back, sheet_, r, true, prefix_, found_)) return true;
    // Swapping with an empty vector releases the matched row's storage, so only rows not yet
    // compared stay in memory.
    if (cells != nullptr) std::vector<TCell>().swap(*cells);
    done_ = r;
  }
  return false;
}

// Example: with `last_` 10 and 12 rows read, rows through 12 are compared; with both at 0, row 1
// is still checked.
bool TRowComparison::End(TWorkbook& back, int lastRead) { return Through(back, std::max({last_, lastRead, 1})); }

void TRowComparison::TakeCutTexts(int row, std::vector<TCell>& cells) const {
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const TCell* held = held_.SheetData(sheet_).CellAt(row, static_cast<int>(c) + 1);
    TCell& back = cells[c];
    if (held != nullptr && held->Kind == TCellKind::Text && back.Kind == TCellKind::Text &&
        back.Text.size() < held->Text.size() && back.Text == XlsxFileText(held->Text)) {
      back.Text = held->Text;
    }
  }
}

bool TRowComparison::MissingSheet(int fileSheets) {
  // Example: with 3 held sheets and 2 in the file, sheet 3's A1 is reported with its held entry,
  // and As is left unset.
  if (held_.NumSheets() <= fileSheets) return false;
  found_.Cell = held_.SheetName(fileSheets + 1) + "!A1";
  found_.From = held_.EntryOn(fileSheets + 1, 1, 1, held_.Locale());
  return true;
}

}  // namespace kvx::workbook
