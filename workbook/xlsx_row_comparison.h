// A read of an .xlsx file that compares each row it reads with a
// workbook's instead of keeping it (ReadXlsxComparing, workbook_files.h): a
// row, once whole and with the cells the reading library leaves out put in
// (xlsx_read_cells.h), is compared and dropped, so that the cells are never
// held twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workbook/read_back.h"
#include "workbook/workbook.h"
#include "workbook/xlsx_checks.h"
#include "workbook/xlsx_read_cells.h"

namespace kvx::workbook {

class TRowComparison {
 public:
  // `held` is the workbook the file is compared with, `fileSheets` the
  // file's count of sheets; `date1904`: the file counts its dates from
  // 1904; `textsCut`: a long text of `held` reads back cut (XlsxFileText).
  // `styleOf` gives the read workbook's style of a cell format,
  // `firstFormat` the style of a text cell without a format of its own.
  // The first difference goes into `found`.
  TRowComparison(const TWorkbook& held, int fileSheets, bool date1904, bool textsCut, TStyleOfFormat styleOf,
                 std::uint32_t firstFormat, TReadBack& found);

  // Begins sheet `sheet` of `back` (named already), with its cells that
  // hold only a format (`formatted`, may be null) and the text cells of
  // every sheet.
  void Begin(const TWorkbook& back, int sheet, const std::vector<TXlsxFormattedCell>* formatted,
             const std::vector<TXlsxTextCell>& texts);

  // Compares the rows up to `row` that are not compared yet; true when one
  // reads otherwise (named in `found`).
  bool Through(TWorkbook& back, int row);

  // Compares the rest of the sheet, after its last cell read.
  bool End(TWorkbook& back, int lastRead);

  // After the file's sheets: true when the workbook has more.
  bool MissingSheet(int fileSheets);

 private:
  // The texts of row `row` read back as the held workbook's long texts
  // are written cut take the held texts, so that they compare equal.
  void TakeCutTexts(int row, std::vector<TCell>& cells) const;

  const TWorkbook& held_;
  const bool named_;
  const bool date1904_;
  const bool textsCut_;
  const TStyleOfFormat styleOf_;
  const std::uint32_t firstFormat_;
  TReadBack& found_;
  int sheet_ = 0;
  int done_ = 0;  // rows compared
  int last_ = 0;  // the last row to compare besides those read
  bool otherSheet_ = false;
  std::string sheetName_;
  std::string prefix_;
  std::vector<const TXlsxFormattedCell*> formatted_;
  std::vector<const TXlsxTextCell*> texts_;
  std::size_t nextFormatted_ = 0;
  std::size_t nextText_ = 0;
  std::vector<signed char> dateStyle_;
};

}  // namespace kvx::workbook
