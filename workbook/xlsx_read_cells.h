// The cells of an .xlsx file that the reading library (liborcus) leaves
// out or counts otherwise than the workbook, put into the workbook's sheets:
// cells that hold only a format, inline strings and formulas fallen back to
// their texts (xlsx_checks.h), and the dates of a file that counts them
// from 1904.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "workbook/workbook.h"
#include "workbook/xlsx_checks.h"

namespace kvx::workbook {

// The workbook's style of a cell format of the file.
using TStyleOfFormat = std::function<std::uint32_t(std::size_t xf)>;

// The cells that hold only a format of their own (the empty cells of a
// text centred across them, a frame around empty cells), which the library
// leaves out, put into a sheet where it holds nothing.
void PutFormattedEmptyCell(TSheetData& data, const TXlsxFormattedCell& one, const TStyleOfFormat& styleOf);

// A cell whose formula fell back to a text, or an inline string, put into
// its sheet. A cell without a format of its own has the file's first one
// (`firstFormat`).
void PutTextCell(TSheetData& data, const TXlsxTextCell& text, std::uint32_t firstFormat, const TStyleOfFormat& styleOf);

// The dates of a file that counts them from 1904, counted from 1900 as the
// workbook does: every number cell shown as a date (a time of day alone is
// no day and stays), in one row of `book` (`dateStyle` remembers which
// styles show dates, -1: not yet known) or in the whole workbook.
void ShiftDatesFrom1904(const TWorkbook& book, std::vector<TCell>& cells, std::vector<signed char>& dateStyle);
void ShiftDatesFrom1904(TWorkbook& book);

}  // namespace kvx::workbook
