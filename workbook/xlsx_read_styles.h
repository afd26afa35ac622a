// The workbook's cell style of a cell format of an .xlsx file as the
// reading library (liborcus) gives it, with what the library leaves out of
// the format read beside it (xlsx_settings.h): fonts, fills, borders,
// protection, number format and alignment.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "workbook/workbook.h"
#include "workbook/xlsx_settings.h"

namespace orcus::spreadsheet {
class styles;
}

namespace kvx::workbook {

// The number format codes of a file by their identifier.
std::map<std::size_t, std::string> NumberFormatsById(const orcus::spreadsheet::styles& styles);

// The style of cell format `xf`: the library's format with the file's own
// number format code (`codes`, else the built-in one of its identifier),
// wrap, rotation and the horizontal alignment the library does not know
// (`settings`).
TCellStyle StyleFromFormat(const orcus::spreadsheet::styles& styles, const std::map<std::size_t, std::string>& codes,
                           const TXlsxSettings& settings, std::size_t xf);

}  // namespace kvx::workbook
