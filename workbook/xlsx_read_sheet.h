// What the reading library (liborcus) gives of a sheet of an .xlsx file
// beside its cells, and what the settings read beside it (xlsx_settings.h)
// add: column widths, row heights and hidden lines; page set-up, breaks,
// tab colour, filter, protection, print titles and frozen panes.
#pragma once

#include <cstddef>

#include "workbook/read_losses.h"
#include "workbook/workbook.h"
#include "workbook/xlsx_settings.h"

namespace orcus::spreadsheet {
class sheet;
class view;
}  // namespace orcus::spreadsheet

namespace kvx::workbook {

// The sizes and hidden lines of a sheet: column widths, row heights and
// hidden rows as the library gives them, in runs of equal lines, up to 64
// lines past the last cell of `data`; hidden columns wherever they are (a
// sheet's columns hidden to its right end); the rows LibreOffice hides
// (hidden="true"), which the library takes for shown, from `settings` (may
// be null); no row heights equal to the sheet's default height.
void ReadLineSizes(const orcus::spreadsheet::sheet& sheet, const TXlsxSheetSettings* settings, TSheetData& data);

// What the library leaves out of sheet `s` (0-based; `settings` may be
// null): its page set-up, breaks, tab colour, filter (the criteria the
// writer cannot write counted in `losses`), protection and print titles;
// the frozen panes from the library's view.
void ReadSheetSettings(const orcus::spreadsheet::view& view, std::size_t s, const TXlsxSheetSettings* settings,
                       TSheetData& data, TReadLosses& losses);

}  // namespace kvx::workbook
