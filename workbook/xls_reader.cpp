// The legacy .xls reader, on freexl, with the file's own records
// (xls_records.h) for what the library does not give.
#include <freexl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/text_encoding.h"
#include "workbook/number_format.h"
#include "workbook/read_failure.h"
#include "workbook/workbook_files.h"
#include "workbook/xls_records.h"

namespace kvx::workbook {

namespace {

// A file of bytes in the temporary folder, removed with the object.
class TemporaryCopy {
 public:
  TemporaryCopy() = default;
  TemporaryCopy(const TemporaryCopy&) = delete;
  TemporaryCopy& operator=(const TemporaryCopy&) = delete;
  ~TemporaryCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  bool Write(const std::string& bytes) {
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / "kvx-legacy-XXXXXX").string();
    if (ec) return false;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    path_ = name;
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (written <= 0) break;
      done += static_cast<std::size_t>(written);
    }
    return ::close(fd) == 0 && done == bytes.size();
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// A number, date or time cell of a legacy file with its format: the file's
// own when it has one, else `fallback` (canonical).
void SetLegacyNumber(TWorkbook& book, int row, int col, double value, const std::string& fileFormat,
                     const std::string& fallback, const TFormatLocale& locale) {
  book.SetNumber(row, col, value);
  const std::string& format = fileFormat.empty() ? fallback : fileFormat;
  if (!format.empty()) book.SetCellNumberFormat(row, col, LocalFormat(format, locale));
}

}  // namespace

bool ReadLegacyXls(TWorkbook& book, const std::string& path, std::string& error) {
  // The library gives no formula results, booleans or errors, and no
  // number formats: those come from the file's records.
  std::string bytes, ignored;
  TXlsRecords records;
  if (ReadFileBytes(path, bytes, ignored)) records = ReadXlsRecords(XlsWorkbookStream(bytes));
  // The library gives no workbook for a file with a chart in a sheet: it
  // reads a copy without the chart's records.
  TemporaryCopy copy;
  if (!records.EmbeddedMarks.empty() && !copy.Write(XlsWithoutEmbeddedSubstreams(bytes, records.EmbeddedMarks))) {
    error = ReadFailure(TReadFailure::NotAnXls);
    return false;
  }
  bytes.clear();
  const std::string& readPath = copy.Path().empty() ? path : copy.Path();
  const void* handle = nullptr;
  if (freexl_open(readPath.c_str(), &handle) != FREEXL_OK || handle == nullptr) {
    if (handle != nullptr) freexl_close(handle);
    error = ReadFailure(TReadFailure::NotAnXls);
    return false;
  }
  struct Closer {
    const void* Handle;
    ~Closer() { freexl_close(Handle); }
  } closer{handle};
  unsigned int sheetCount = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK || sheetCount == 0) {
    error = ReadFailure(TReadFailure::NoSheets);
    return false;
  }
  std::map<std::string, const TXlsSheetRecords*> recordsByName;
  for (const TXlsSheetRecords& sheet : records.Sheets) recordsByName.emplace(sheet.Name, &sheet);
  TReadLosses losses = records.Losses;
  if (!records.Readable) ++losses[TReadLoss::UnreadRecords];

  sheetCount = std::min(sheetCount, 255u);
  TWorkbook fresh(static_cast<int>(sheetCount));
  const TFormatLocale locale = fresh.Locale();
  for (unsigned s = 0; s < sheetCount; ++s) {
    const int sheetNo = static_cast<int>(s) + 1;
    const char* name = nullptr;
    std::string sheetName;
    if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK && name != nullptr) {
      sheetName = name;
      if (!fresh.SetSheetName(sheetNo, name)) {
        ++losses[TReadLoss::SheetNames];
        losses.RenamedSheets.emplace_back(sheetName, fresh.SheetName(sheetNo));
      }
    }
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK) continue;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) continue;
    fresh.SetSheet(sheetNo);
    const auto found = recordsByName.find(sheetName);
    const TXlsSheetRecords* own = found != recordsByName.end() ? found->second : nullptr;
    std::map<std::pair<int, int>, std::string> formatAt;
    if (own != nullptr) {
      for (const TXlsValueCell& cell : own->NumberFormats) formatAt[{cell.Row, cell.Col}] = cell.Format;
    }
    auto fileFormat = [&](int row, int col) {
      const auto at = formatAt.find({row, col});
      return at != formatAt.end() ? at->second : std::string();
    };
    rows = std::min<unsigned>(rows, kMaxRows);
    for (unsigned r = 0; r < rows; ++r) {
      for (unsigned short c = 0; c < cols; ++c) {
        FreeXL_CellValue value;
        if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) continue;
        const int row = static_cast<int>(r) + 1;
        const int col = c + 1;
        switch (value.type) {
          case FREEXL_CELL_INT:
            SetLegacyNumber(fresh, row, col, value.value.int_value, fileFormat(row, col), {}, locale);
            break;
          case FREEXL_CELL_DOUBLE:
            SetLegacyNumber(fresh, row, col, value.value.double_value, fileFormat(row, col), {}, locale);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            if (value.value.text_value != nullptr && *value.value.text_value != 0) {
              fresh.SetText(row, col, value.value.text_value);
            }
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: {
            // "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" (whole
            // seconds: nothing here is read by the C library's locale).
            const char* text = value.value.text_value;
            if (text == nullptr) break;
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
            double serial = 0.0;
            std::string format;
            if (value.type == FREEXL_CELL_TIME && std::sscanf(text, "%d:%d:%d", &h, &mi, &sec) == 3) {
              serial = (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
              format = "hh:mm:ss";
            } else if (std::sscanf(text, "%d-%d-%d", &y, &mo, &d) == 3) {
              serial = DateSerial(y, mo, d);
              format = "dd.mm.yyyy";
              if (value.type == FREEXL_CELL_DATETIME && std::sscanf(text + 10, " %d:%d:%d", &h, &mi, &sec) == 3) {
                serial += (h * 3600.0 + mi * 60.0 + sec) / 86400.0;
                format += " hh:mm:ss";
              }
            } else {
              fresh.SetText(row, col, text);
              break;
            }
            // The file's own format where it shows a date or a time.
            std::string own = fileFormat(row, col);
            const TFormatClass kind = ClassifyFormat(own);
            if (kind != TFormatClass::Date && kind != TFormatClass::Time && kind != TFormatClass::DateTime) own.clear();
            SetLegacyNumber(fresh, row, col, serial, own, format, locale);
            break;
          }
          default:
            break;
        }
      }
    }
    if (own == nullptr) continue;
    for (const TXlsValueCell& cell : own->Cells) {
      if (cell.Row > kMaxRows || cell.Col > kMaxCols) continue;
      if (cell.Formula && cell.Kind != TXlsValueKind::Unread) ++losses[TReadLoss::FormulaValues];
      switch (cell.Kind) {
        case TXlsValueKind::Number: {
          double number = cell.Number;
          // A date of a file that counts from 1904.
          const TFormatClass kind = ClassifyFormat(cell.Format);
          if (records.Date1904 && (kind == TFormatClass::Date || kind == TFormatClass::DateTime)) {
            number += kDays1900To1904;
          }
          if (std::isfinite(number)) {
            SetLegacyNumber(fresh, cell.Row, cell.Col, number, cell.Format, {}, locale);
          } else {
            ++losses[TReadLoss::UnreadValues];
            if (cell.Formula) --losses[TReadLoss::FormulaValues];
          }
          break;
        }
        case TXlsValueKind::Boolean:
          // As the workbook holds booleans: 1 and 0.
          fresh.SetNumber(cell.Row, cell.Col, cell.Number);
          ++losses[TReadLoss::Booleans];
          break;
        case TXlsValueKind::Text:
          if (!cell.Text.empty()) fresh.SetText(cell.Row, cell.Col, cell.Text);
          break;
        case TXlsValueKind::Error:
          // The workbook holds errors only as results of its own formulas:
          // the error comes in as the text the file shows ("#DIV/0!").
          fresh.SetText(cell.Row, cell.Col, cell.Text);
          ++losses[TReadLoss::ErrorValues];
          break;
        case TXlsValueKind::Unread:
          // No value: the cell stays empty, whatever the library gave.
          fresh.SetText(cell.Row, cell.Col, "");
          ++losses[TReadLoss::UnreadValues];
          break;
      }
    }
  }
  fresh.SetSheet(1);
  fresh.SetSelection(1, 1, 1, 1);
  fresh.SetReadLosses(losses);
  book.AdoptContents(std::move(fresh));
  error.clear();
  return true;
}

}  // namespace kvx::workbook
