// The .xlsx reader, on liborcus (whose spreadsheet model keeps the cells in
// an ixion model): the walk through the library's document of a file, its
// cells and defined names, into a workbook or compared with one row by row
// (xlsx_row_comparison.h); the styles (xlsx_read_styles.h), the sheets'
// sizes and settings (xlsx_read_sheet.h) and the cells the library leaves
// out (xlsx_read_cells.h) beside it.
#include <ixion/address.hpp>
#include <ixion/cell.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <ixion/model_iterator.hpp>
#include <ixion/named_expressions_iterator.hpp>
#include <map>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>
#include <orcus/spreadsheet/view.hpp>
#include <vector>

#include "platform/ascii_case.h"
#include "workbook/read_back.h"
#include "workbook/read_failure.h"
#include "workbook/workbook_files.h"
#include "workbook/xlsx_checks.h"
#include "workbook/xlsx_numbers.h"
#include "workbook/xlsx_package.h"
#include "workbook/xlsx_read_cells.h"
#include "workbook/xlsx_read_sheet.h"
#include "workbook/xlsx_read_styles.h"
#include "workbook/xlsx_row_comparison.h"
#include "workbook/xlsx_settings.h"
#include "workbook/xlsx_text.h"

namespace kvx::workbook {

namespace {

namespace ss = orcus::spreadsheet;

// What the reading of one file shares: the library's document of it, the
// settings read beside the library, the file's prepared package and the
// workbook being filled, with the workbook's style of each cell format
// made once.
struct TXlsxRead {
  TXlsxRead(const ss::document& document, const ss::view& sheetView, TPreparedXlsx& package, TXlsxSettings& read,
            TWorkbook& workbook)
      : Doc(document),
        View(sheetView),
        Context(document.get_model_context()),
        Resolver(ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &Context)),
        Prepared(package),
        Settings(read),
        Fresh(workbook),
        Codes(NumberFormatsById(document.get_styles())) {}

  std::uint32_t StyleOf(std::size_t xf) {
    auto found = styleOfXf_.find(xf);
    if (found == styleOfXf_.end()) {
      found = styleOfXf_.emplace(xf, Fresh.StyleIndex(StyleFromFormat(Doc.get_styles(), Codes, Settings, xf))).first;
    }
    return found->second;
  }
  // The settings of sheet `s` (0-based), null where the file gives none.
  const TXlsxSheetSettings* SheetSettings(std::size_t s) const {
    return s < Settings.Sheets.size() ? &Settings.Sheets[s] : nullptr;
  }

  const ss::document& Doc;
  const ss::view& View;
  const ixion::model_context& Context;
  const std::unique_ptr<ixion::formula_name_resolver> Resolver;
  TPreparedXlsx& Prepared;
  TXlsxSettings& Settings;
  TWorkbook& Fresh;
  const std::map<std::size_t, std::string> Codes;

 private:
  std::map<std::size_t, std::uint32_t> styleOfXf_;
};

// A formula cell of the library's model: its formula in the workbook's
// words, and the result the file stored (kept where the formula cannot be
// computed here). The formulas TRUE() and FALSE() (as some programs store
// truth values) become the numbers 1 and 0 (counted with the truth values,
// xlsx_losses.h).
TCell FormulaCell(const TXlsxRead& read, const ixion::formula_cell& formula, const ixion::abs_address_t& position) {
  TCell cell;
  cell.Kind = TCellKind::Formula;
  cell.Formula = ixion::print_formula_tokens(read.Context, position, *read.Resolver, formula.get_tokens()->get());
  if (!cell.Formula.empty() && cell.Formula.front() == '=') cell.Formula.erase(0, 1);
  cell.Formula = DecodeXlsxEscapes(cell.Formula);
  std::string upper = cell.Formula;
  for (char& ch : upper) ch = AsciiUpper(ch);
  if (upper == "TRUE()" || upper == "FALSE()") {
    cell.Kind = TCellKind::Number;
    cell.Number = upper == "TRUE()" ? 1.0 : 0.0;
    cell.Formula.clear();
    return cell;
  }
  cell.Result = TFormulaResult::Error;
  cell.Text = "#NAME?";
  try {
    const ixion::formula_result cached = formula.get_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
    if (cached.get_type() == ixion::formula_result::result_type::value) {
      cell.Result = TFormulaResult::Number;
      cell.Number = cached.get_value();
      cell.Text.clear();
    } else if (cached.get_type() == ixion::formula_result::result_type::string) {
      cell.Result = TFormulaResult::Text;
      cell.Text = DecodeXlsxEscapes(cached.get_string());
    }
  } catch (const std::exception&) {
    // No stored result.
  }
  return cell;
}

// A cell of the library's model in sheet `s` (0-based) at `row`, `col`
// (1-based), its format not yet set. A number is the file's own digits,
// read exactly (`numberCursor` follows the walk through them).
TCell ModelCell(const TXlsxRead& read, std::size_t s, const ixion::model_iterator::cell& item, int row, int col,
                std::size_t& numberCursor) {
  TCell cell;
  switch (item.type) {
    case ixion::celltype_t::numeric:
      cell.Kind = TCellKind::Number;
      cell.Number = std::get<double>(item.value);
      if (const TXlsxSheetSettings* settings = read.SheetSettings(s)) {
        if (const double* exact = settings->Numbers.Find(CellKey(row, col), numberCursor)) cell.Number = *exact;
      }
      break;
    case ixion::celltype_t::boolean:
      cell.Kind = TCellKind::Number;
      cell.Number = std::get<bool>(item.value) ? 1.0 : 0.0;
      break;
    case ixion::celltype_t::string: {
      const std::string* text = read.Context.get_string(std::get<ixion::string_id_t>(item.value));
      cell.Text = text ? DecodeXlsxEscapes(*text) : std::string();
      cell.Kind = cell.Text.empty() ? TCellKind::Empty : TCellKind::Text;
      break;
    }
    case ixion::celltype_t::formula:
      cell = FormulaCell(read, *std::get<const ixion::formula_cell*>(item.value),
                         ixion::abs_address_t(static_cast<ixion::sheet_t>(s), item.row, item.col));
      break;
    default:
      break;
  }
  return cell;
}

// Walks the cells of sheet `s` (0-based) row by row into `data`. Before
// the first cell of a row, `rowsDone(row)` hears that every row before
// `row` is whole (in the order of the rows, for the rows read only); when
// it answers false the walk stops and gives false.
template <typename RowSink>
bool WalkCells(TXlsxRead& read, std::size_t s, const ss::sheet& sheet, TSheetData& data, RowSink&& rowsDone) {
  const ixion::abs_range_t range = sheet.get_data_range();
  if (!range.valid()) return true;
  std::size_t numberCursor = 0;  // the walk goes row by row, as the exact numbers stand
  int lastRow = 0;
  auto it = read.Context.get_model_iterator(static_cast<ixion::sheet_t>(s), ixion::rc_direction_t::horizontal,
                                            ixion::abs_rc_range_t(range));
  for (; it.has(); it.next()) {
    const auto& item = it.get();
    const int row = item.row + 1;
    const int col = item.col + 1;
    if (row > kMaxRows || col > kMaxCols) continue;
    if (row != lastRow) {
      if (!rowsDone(row)) return false;
      lastRow = row;
    }
    TCell cell = ModelCell(read, s, item, row, col, numberCursor);
    const std::size_t xf = sheet.get_cell_format(item.row, item.col);
    if (xf != 0 || cell.Kind != TCellKind::Empty) cell.Style = read.StyleOf(xf);
    if (cell.Kind == TCellKind::Empty && cell.Style == 0) continue;
    if (static_cast<int>(data.Rows.size()) < row) data.Rows.resize(row);
    auto& cells = data.Rows[row - 1];
    // The walk goes along the row: a cell is mostly the next one.
    if (static_cast<int>(cells.size()) == col - 1) {
      cells.push_back(std::move(cell));
      continue;
    }
    if (static_cast<int>(cells.size()) < col) cells.resize(col);
    cells[col - 1] = std::move(cell);
  }
  return true;
}

// The file's defined names: the global ones and those of each sheet (its
// print area, and the user's names of the sheet alone). The range of a
// sheet's filter and its print titles are the sheet's own (a print title
// the settings could not read is counted); every user's name the workbook
// could not take is counted.
void ReadNames(TXlsxRead& read, std::size_t sheetCount, TReadLosses& losses) {
  int namesKept = 0;
  int titlesLost = 0;
  // `sheet`: the 0-based sheet the name belongs to, sheetCount for the workbook.
  auto addName = [&](const std::string& name, const ixion::named_expression_t& expression, std::size_t sheet) {
    std::string reference =
        ixion::print_formula_tokens(read.Context, expression.origin, *read.Resolver, expression.tokens);
    if (!reference.empty() && reference.front() == '=') reference.erase(0, 1);
    std::string plain = name;
    const bool builtIn = plain.rfind("_xlnm.", 0) == 0;
    if (builtIn) plain = plain.substr(6);
    if (builtIn && plain == "_FilterDatabase") return;
    if (builtIn && plain == "Print_Titles") {
      const TXlsxSheetSettings* settings = read.SheetSettings(sheet);
      if (settings == nullptr || (!settings->TitleRows && !settings->TitleCols)) ++titlesLost;
      return;
    }
    const int localTo = sheet < sheetCount ? static_cast<int>(sheet) + 1 : 0;
    if (read.Fresh.DefineScopedName(plain, reference, localTo) && !builtIn) ++namesKept;
  };
  for (auto it = read.Context.get_named_expressions_iterator(); it.has(); it.next()) {
    const auto named = it.get();
    addName(*named.name, *named.expression, sheetCount);
  }
  for (std::size_t s = 0; s < sheetCount; ++s) {
    read.Fresh.SetSheet(static_cast<int>(s) + 1);  // a reference without its sheet names this one
    for (auto it = read.Context.get_named_expressions_iterator(static_cast<ixion::sheet_t>(s)); it.has(); it.next()) {
      const auto named = it.get();
      addName(*named.name, *named.expression, s);
    }
  }
  losses[TReadLoss::DefinedNames] = std::max(0, read.Prepared.DefinedNames - namesKept) + titlesLost;
}

// Names sheet `sheetNo` as the file does, or counts the name the workbook
// cannot hold with the name the sheet got.
void NameSheet(TWorkbook& fresh, int sheetNo, const std::string& name, TReadLosses& losses) {
  if (fresh.SetSheetName(sheetNo, name)) return;
  ++losses[TReadLoss::SheetNames];
  losses.RenamedSheets.emplace_back(name, fresh.SheetName(sheetNo));
}

// Compares the file read by the library with `held`, row by row
// (TRowComparison), leaving the first difference in `found`.
void CompareXlsx(TXlsxRead& read, const TWorkbook& held, bool textsCut, TReadBack& found) {
  const std::size_t sheetCount = read.Doc.get_sheet_count();
  const std::uint32_t firstFormat = read.StyleOf(0);
  TRowComparison comparison(
      held, static_cast<int>(sheetCount), read.Settings.Properties.Date1904, textsCut,
      [&read](std::size_t xf) { return read.StyleOf(xf); }, firstFormat, found);
  TReadLosses ignored;
  for (std::size_t s = 0; s < sheetCount; ++s) {
    const int sheetNo = static_cast<int>(s) + 1;
    NameSheet(read.Fresh, sheetNo, std::string(read.Doc.get_sheet_name(static_cast<ss::sheet_t>(s))), ignored);
    const TXlsxSheetSettings* settings = read.SheetSettings(s);
    comparison.Begin(read.Fresh, sheetNo, settings != nullptr ? &settings->FormattedEmpty : nullptr,
                     read.Prepared.Texts);
    TSheetData& data = read.Fresh.MutableSheetData(sheetNo);
    bool differs = false;
    if (const ss::sheet* sheet = read.Doc.get_sheet(static_cast<ss::sheet_t>(s))) {
      // A row is compared once the walk has gone past it.
      differs = !WalkCells(read, s, *sheet, data, [&](int row) { return !comparison.Through(read.Fresh, row - 1); });
    }
    if (differs || comparison.End(read.Fresh, static_cast<int>(data.Rows.size()))) return;
  }
  comparison.MissingSheet(static_cast<int>(sheetCount));
}

// Reads the file read by the library into `book`, with the settings the
// library leaves out and what the file held that the workbook does not
// keep counted.
void TakeXlsx(TXlsxRead& read, TWorkbook& book) {
  const std::size_t sheetCount = read.Doc.get_sheet_count();
  TWorkbook& fresh = read.Fresh;
  TReadLosses losses = read.Prepared.Losses;
  for (std::size_t s = 0; s < sheetCount; ++s) {
    const int sheetNo = static_cast<int>(s) + 1;
    const ss::sheet* sheet = read.Doc.get_sheet(static_cast<ss::sheet_t>(s));
    if (sheet == nullptr) continue;
    NameSheet(fresh, sheetNo, std::string(read.Doc.get_sheet_name(static_cast<ss::sheet_t>(s))), losses);
    TSheetData& data = fresh.MutableSheetData(sheetNo);
    WalkCells(read, s, *sheet, data, [](int) { return true; });
    if (const TXlsxSheetSettings* settings = read.SheetSettings(s)) {
      for (const TXlsxFormattedCell& one : settings->FormattedEmpty) {
        PutFormattedEmptyCell(data, one, [&read](std::size_t xf) { return read.StyleOf(xf); });
      }
    }
    ReadLineSizes(*sheet, read.SheetSettings(s), data);
    ReadSheetSettings(read.View, s, read.SheetSettings(s), data, losses);
  }
  // Cells whose formulas fell back to a text, and the inline strings. A
  // cell without a format of its own has the file's first one.
  const std::uint32_t firstFormat = read.StyleOf(0);
  fresh.SetFileDefaultStyle(firstFormat);
  for (const TXlsxTextCell& text : read.Prepared.Texts) {
    if (text.Sheet < 0 || text.Sheet >= fresh.NumSheets() || text.Row > kMaxRows || text.Col > kMaxCols) continue;
    PutTextCell(fresh.MutableSheetData(text.Sheet + 1), text, firstFormat,
                [&read](std::size_t xf) { return read.StyleOf(xf); });
  }
  ReadNames(read, sheetCount, losses);
  if (read.Settings.Properties.Date1904) ShiftDatesFrom1904(fresh);
  const int active = static_cast<int>(read.View.get_active_sheet()) + 1;
  fresh.SetSheet(active >= 1 && active <= fresh.NumSheets() ? active : 1);
  fresh.SetSelection(1, 1, 1, 1);
  losses[TReadLoss::TabColors] += read.Settings.TabColorsLeftOut;
  losses[TReadLoss::CustomProperties] += read.Settings.CustomPropertiesLeftOut;
  for (int s = 1; s <= fresh.NumSheets(); ++s) {
    for (const auto& cells : fresh.SheetData(s).Rows) {
      for (const TCell& cell : cells) {
        if (cell.Kind == TCellKind::Text && !XlsxHoldsText(cell.Text)) ++losses[TReadLoss::LongTexts];
      }
    }
  }
  fresh.SetReadLosses(losses);
  book.AdoptContents(std::move(fresh));
  book.SetFileProperties(read.Settings.Properties);
  if (!read.Settings.Sheets.empty()) {
    const auto& sheets = read.Settings.Sheets;
    const auto& shown = sheets[std::clamp<std::size_t>(read.Settings.ActiveSheet, 0, sheets.size() - 1)];
    book.SetViewScale(shown.Zoom);
    book.SetShowGridLines(shown.ShowGridLines);
  }
  book.Recalculate();
}

// Reads the file into `book`, or, with `held`, compares it with `held` row
// by row (TRowComparison) and leaves the first difference in `found`.
bool ReadXlsxFile(TWorkbook* book, const std::string& path, std::string& error, const TWorkbook* held, TReadBack* found,
                  bool textsCut) {
  // Sizes and column ranges the reading library would trust blindly, and
  // formulas it would refuse the whole file for.
  TPreparedXlsx prepared;
  if (!ReadPreparedXlsx(path, prepared, error)) return false;
  try {
    ss::range_size_t size{kMaxRows, kMaxCols};
    ss::document doc{size};
    ss::view view{doc};
    ss::import_factory factory{doc, view};
    // A formula the library cannot parse is left out by it instead of
    // stopping the whole file (the checks above have replaced those they
    // know by their stored values already).
    factory.set_formula_error_policy(ss::formula_error_policy_t::skip);
    orcus::orcus_xlsx app{&factory};
    app.read_stream(prepared.Zip);
    if (doc.get_sheet_count() == 0) {
      error = ReadFailure(prepared.Strict ? TReadFailure::StrictForm : TReadFailure::NoSheets);
      return false;
    }
    // What orcus leaves out: page set-up, breaks, view and wrap. A file
    // without these parts is still read.
    TXlsxSettings settings;
    std::string ignored;
    ReadXlsxSettings(prepared, settings, ignored);
    TWorkbook fresh(static_cast<int>(doc.get_sheet_count()));
    TXlsxRead read(doc, view, prepared, settings, fresh);
    if (held != nullptr) {
      CompareXlsx(read, *held, textsCut, *found);
    } else {
      TakeXlsx(read, *book);
    }
    return true;
  } catch (const std::exception&) {
    // Every part is well-formed XML (checked before): the library refuses
    // what the parts hold, in its own words, which are no reason for the
    // user.
    error = ReadFailure(prepared.Strict ? TReadFailure::StrictForm : TReadFailure::UnreadableParts);
    return false;
  }
}

}  // namespace

bool ReadXlsx(TWorkbook& book, const std::string& path, std::string& error) {
  return ReadXlsxFile(&book, path, error, nullptr, nullptr, false);
}

bool ReadXlsxComparing(const TWorkbook& held, const std::string& path, TReadBack& found, std::string& error,
                       bool textsCut) {
  found = TReadBack{};
  return ReadXlsxFile(nullptr, path, error, &held, &found, textsCut);
}

}  // namespace kvx::workbook
