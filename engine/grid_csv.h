// The result grid as a comma-separated file for other programs, written by
// the rules of the sheet's exports (workbook/text_layout.h): its dates year
// first in one form, texts that some desktop would read as numbers or dates
// in double quotes, every line as wide as the grid, and what another reader
// should know of the file judged as for the sheet.
#pragma once

#include <string>

#include "engine/mystringgrid.h"
#include "workbook/text_layout.h"
#include "workbook/workbook.h"

namespace kvx {

// The grid's cells (rows and columns from 1: the title row and column are
// left out) as the table writers put them into a sheet: a number as the
// grid shows it with the session's decimal mark (digits, a leading sign,
// one mark at most) a number of that value, a date or a time of day the
// session's typed entry reads (the session's short date, the program's
// "dd.mm.yyyy", "14:30") a date or time cell, any other text a text.
// `book` is emptied first; the session's separators are IntlSeparators.
void GridAsSheet(const tmystringgrid& grid, workbook::TWorkbook& book);

// The grid's .csv text (UTF-8) with ';' between the fields and after the
// last field of each line, each line ended by CR/LF, and the check of what
// it writes (CheckTextForm) for the note after the save.
struct TGridCsv {
  std::string Text;
  workbook::TTextSaveCheck Check;
};
TGridCsv GridCsv(const tmystringgrid& grid);

}  // namespace kvx
