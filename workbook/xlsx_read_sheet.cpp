/*
 * Fills a sheet's column widths, row heights and hidden lines from the library's sheet, and copies
 * the sheet's page, break, filter, protection, title and frozen-pane settings into its data.
 * ReadLineSizes asks the library line by line but jumps to the end of each run it reports, so each
 * line is asked about only once. Widths become characters and heights become points. Row heights
 * equal to the default are dropped last, after `settings` has supplied that default.
 */
#include "workbook/xlsx_read_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/view.hpp>

#include "workbook/cell_reference.h"

namespace kvx::workbook {

namespace {

namespace ss = orcus::spreadsheet;

// Column widths arrive from orcus in its own twips, about 107.69 per unit
// of the file's width. The file's width includes the cell padding of
// 5 pixels at 7 pixels per character, which the model's width in
// characters does not.
double ColumnCharacters(double orcusWidth) {
  // Worked example: an orcus width of 1076.9 gives a file width of 10, then (70 - 5) / 7 = 9.2857
  // characters, stored as 9.29. Widths under 5/7 of a unit clamp to 0.
  const double fileWidth = orcusWidth / 107.69;
  return std::max(0.0, (fileWidth * 7.0 - 5.0) / 7.0);
}

}  // namespace

// The library gives the lines in runs of equal ones (0-based [first, end)).
void ReadLineSizes(const ss::sheet& sheet, const TXlsxSheetSettings* settings, TSheetData& data) {
  const std::uint16_t defaultWidth = ss::get_default_column_width();
  const std::uint16_t defaultHeight = ss::get_default_row_height();
  // The scan stops 64 lines past the last used column, capped at kMaxCols; a sheet with no cells
  // still scans columns 1 to 65.
  const int lastCol = std::min(kMaxCols, std::max(data.LastCol(), 1) + 64);
  for (int col = 1; col <= lastCol;) {
    ss::col_t first = 0;
    ss::col_t end = 0;
    const ss::col_width_t width = sheet.get_col_width(col - 1, &first, &end);
    // The exclusive 0-based `end` equals the run's last 1-based column. The max with `col` makes
    // the loop advance even when `end` is reported below `col`.
    const int runEnd = std::min<int>(std::max<int>(col, end), lastCol);
    // This call overwrites `first` and `end` with the hidden run, so the step below ends where the
    // nearer of the two runs ends.
    const bool hidden = sheet.is_col_hidden(col - 1, &first, &end);
    // Up to where both runs go on, so that each line is set once.
    const int stepEnd = std::min<int>(std::max<int>(col, end), runEnd);
    // A width equal to the default, or 0, stays out of ColWidths and so takes the model's default.
    if (width != defaultWidth && width != 0) {
      for (int c = col; c <= stepEnd; ++c) data.ColWidths[c] = std::round(ColumnCharacters(width) * 100.0) / 100.0;
    }
    for (int c = col; hidden && c <= stepEnd; ++c) data.HiddenCols.insert(c);
    col = stepEnd + 1;
  }
  // Past the scan limit only hidden state is read, still in runs, so columns hidden to the sheet's
  // right end are kept. The end hint fits because every `c` here exceeds each column inserted
  // before.
  for (int col = lastCol + 1; col <= kMaxCols;) {
    ss::col_t first = 0;
    ss::col_t end = 0;
    const bool hidden = sheet.is_col_hidden(col - 1, &first, &end);
    const int runEnd = std::min<int>(std::max<int>(col, end), kMaxCols);
    for (int c = col; hidden && c <= runEnd; ++c) data.HiddenCols.insert(data.HiddenCols.end(), c);
    col = runEnd + 1;
  }
  const int lastRow = std::min(kMaxRows, std::max(data.LastRow(), 1) + 64);
  for (int row = 1; row <= lastRow;) {
    ss::row_t first = 0;
    ss::row_t end = 0;
    const ss::row_height_t height = sheet.get_row_height(row - 1, &first, &end);
    const int runEnd = std::min<int>(std::max<int>(row, end), lastRow);
    const bool hidden = sheet.is_row_hidden(row - 1, &first, &end);
    const int stepEnd = std::min<int>(std::max<int>(row, end), runEnd);
    if (height != defaultHeight) {
      // The library's twips divided by 20 give points; for example, 300 becomes 15.
      for (int r = row; r <= stepEnd; ++r) data.RowHeights[r] = height / 20.0;
    }
    for (int r = row; hidden && r <= stepEnd; ++r) data.HiddenRows.insert(r);
    row = stepEnd + 1;
  }
  if (settings != nullptr) {
    // These rows are ones the library reads as shown, so they are added after the library's own.
    data.HiddenRows.insert(settings->HiddenRows.begin(), settings->HiddenRows.end());
    data.DefaultRowHeight = settings->DefaultRowHeight;
  }
  // Runs after DefaultRowHeight is set. Example: with a default of 15, a row read as 300 twips (15
  // points) is erased.
  for (auto it = data.RowHeights.begin(); it != data.RowHeights.end();) {
    it = std::fabs(it->second - data.DefaultRowHeight) < 1e-9 ? data.RowHeights.erase(it) : std::next(it);
  }
}

void ReadSheetSettings(const ss::view& view, std::size_t s, const TXlsxSheetSettings* settings, TSheetData& data,
                       TReadLosses& losses) {
  if (settings != nullptr) {
    data.Page = settings->Page;
    data.RowBreaks = settings->RowBreaks;
    data.ColBreaks = settings->ColBreaks;
    data.TabColor = settings->TabColor;
    data.AutoFilter = settings->AutoFilter;
    data.FilterColumns = settings->FilterColumns;
    // Filter columns the settings could not keep are counted as losses, not stored.
    losses[TReadLoss::FilterCriteria] += settings->FilterColumnsLeftOut;
    data.Protection = settings->Protection;
    data.TitleRows = settings->TitleRows;
    data.TitleCols = settings->TitleCols;
  }
  // Without a sheet view, FixedCols and FixedRows keep their prior values; negative pane counts
  // clamp to 0.
  if (const ss::sheet_view* sv = view.get_sheet_view(static_cast<ss::sheet_t>(s))) {
    const ss::frozen_pane_t& frozen = sv->get_frozen_pane();
    data.FixedCols = std::max(0, static_cast<int>(frozen.visible_columns));
    data.FixedRows = std::max(0, static_cast<int>(frozen.visible_rows));
  }
}

}  // namespace kvx::workbook
