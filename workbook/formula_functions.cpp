/*
 * Finds which functions a formula calls and computes MIN, MAX, AVERAGE and COUNT itself, beside
 * the ixion engine. A plain scanner (Calls, Arguments, ClosingParenthesis) splits formula text
 * into calls and arguments, skipping quoted texts. TOwnFunctionPlan walks a formula with it and
 * replaces each own call by an absolute reference to a helper cell. Ranges are kept as
 * TOwnArgument blocks, and other arguments get helper cells of their own. After the engine has
 * computed the model, ComputeOwnCall gathers the numbers of the blocks and helper cells into the
 * call's value. UncomputedFunction combines the same scanner with a cached test of the engine's
 * opcodes.
 */
#include "workbook/formula_functions.h"

#include <charconv>
#include <cmath>
#include <ixion/address.hpp>
#include <ixion/cell.hpp>
#include <ixion/exceptions.hpp>
#include <ixion/formula.hpp>
#include <ixion/formula_function_opcode.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>
#include <limits>
#include <mutex>

#include "platform/ascii_case.h"
#include "platform/number_text.h"

namespace kvx::workbook::internal {

namespace {

struct TOwnFunctionRow {
  std::string_view Name;
  TOwnFunction Function;
};
// The names are ASCII upper case and OwnFunction compares them exactly, so callers upper-case a
// name before the lookup.
constexpr TOwnFunctionRow kOwnFunctions[] = {{"MIN", TOwnFunction::Min},
                                             {"MAX", TOwnFunction::Max},
                                             {"AVERAGE", TOwnFunction::Average},
                                             {"COUNT", TOwnFunction::Count}};

std::optional<TOwnFunction> OwnFunction(std::string_view upperName) {
  for (const TOwnFunctionRow& row : kOwnFunctions) {
    if (row.Name == upperName) return row.Function;
  }
  return std::nullopt;
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// A name run takes digits, '.', '\\' and every byte from 0x80 up, so a UTF-8 name is read whole.
// "A1.B" is one run, not a reference followed by text.
bool IsNameChar(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// A call in a formula: its name (ASCII upper case) from `Begin`, the
// index of its '(' and of the ')' closing it (npos when none does).
struct TCall {
  std::string Name;
  std::size_t Begin = 0;
  std::size_t Open = 0;
  std::size_t Close = std::string_view::npos;
};

// The index of the ')' that closes the '(' at `open`, outside quotes; npos
// when none does.
std::size_t ClosingParenthesis(std::string_view formula, std::size_t open) {
  // Counts nesting from the '(' at `open` itself, so the depth is 1 after the first character, and
  // the ')' that brings it back to 0 is the match. For "MIN(A1,(B2))" with open 3, the ')' at 10
  // only returns to depth 1, and the one at 11 is returned.
  int depth = 0;
  for (std::size_t i = open; i < formula.size(); ++i) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {
      i = SkipQuoted(formula, i);
      if (i == std::string_view::npos) return i;
      // SkipQuoted returns the index after the closing quote, and the loop's ++i would step past
      // that character, so i is set one back.
      --i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Every call of the formula, in the order their names stand.
std::vector<TCall> Calls(std::string_view formula) {
  std::vector<TCall> calls;
  std::size_t i = 0;
  while (i < formula.size()) {
    const char c = formula[i];
    // Quoted texts and quoted sheet names are skipped whole, so "'MIN('" or a string "SUM(" yields
    // no call. An unclosed quote ends the scan with the calls found so far.
    if (c == '"' || c == '\'') {
      i = SkipQuoted(formula, i);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (!IsNameChar(c) && c != '$') {
      ++i;
      continue;
    }
    // '$' joins the run, so "$A$1" is read as one run and is never taken for the start of a name.
    std::size_t j = i;
    while (j < formula.size() && (IsNameChar(formula[j]) || formula[j] == '$')) ++j;
    // Only a run that starts with a letter, '_' or '\\' and is directly followed by '(' counts as
    // a call. "1E(" or "$A(" does not, and "SUM (" with a blank does not either. Outer calls come
    // before the calls nested in them, because their names stand first.
    if (j < formula.size() && formula[j] == '(' && (IsAsciiLetter(c) || c == '_' || c == '\\')) {
      calls.push_back({AsciiUpper(formula.substr(i, j - i)), i, j, ClosingParenthesis(formula, j)});
    }
    i = j;
  }
  return calls;
}

// The arguments between the parentheses at `open` and `close`, split at the
// commas outside quotes and inner parentheses, blanks around them removed.
std::vector<std::string_view> Arguments(std::string_view formula, std::size_t open, std::size_t close) {
  std::vector<std::string_view> arguments;
  // Strips blanks only, not other whitespace, from each argument, so "MIN( A1 , 2 )" yields "A1"
  // and "2".
  auto add = [&](std::size_t from, std::size_t to) {
    std::string_view argument = formula.substr(from, to - from);
    while (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
    while (!argument.empty() && argument.back() == ' ') argument.remove_suffix(1);
    arguments.push_back(argument);
  };
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open + 1; i < close; ++i) {
    const char c = formula[i];
    if (c == '"' || c == '\'') {
      // The -1 lets the loop's ++i land on the character after the closing quote.
      i = SkipQuoted(formula, i) - 1;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == ',' && depth == 0) {
      add(start, i);
      start = i + 1;
    }
  }
  add(start, close);
  if (arguments.size() == 1 && arguments.front().empty()) arguments.clear();  // "MIN()"
  return arguments;
}

// Whether the engine computes the function: it knows the name, and a call
// of it does not stop the engine as one it has not implemented. Tried once
// per name and process.
bool EngineComputes(const std::string& upperName) {
  // Both the cache and the trial are process-wide and run under one lock, so concurrent first
  // calls with a name run the engine trial only once. Later calls only look the name up.
  static std::mutex guard;
  static std::map<std::string, bool> known;
  const std::lock_guard<std::mutex> lock(guard);
  if (const auto found = known.find(upperName); found != known.end()) return found->second;
  // A name with no engine opcode is uncomputed without a trial. Otherwise a one-sheet 16 by 16
  // model with the single formula "NAME()" in its first cell is built and calculated.
  bool computes = ixion::get_formula_function_opcode(upperName) != ixion::formula_function_t::func_unknown;
  if (computes) {
    try {
      ixion::model_context cxt({16, 16});
      cxt.append_sheet("Sheet1");
      const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
      const ixion::abs_address_t origin(0, 0, 0);
      cxt.set_formula_cell(origin, ixion::parse_formula_string(cxt, origin, *resolver, upperName + "()"));
      ixion::register_formula_cell(cxt, origin);
      ixion::calculate_sorted_cells(cxt, {ixion::abs_range_t(origin)}, 0);
    } catch (const ixion::not_implemented_error&) {
      computes = false;
    } catch (const std::exception&) {
      // Refused for its arguments: the engine has the function.
    }
  }
  known.emplace(upperName, computes);
  return computes;
}

std::string AbsoluteAddress(const THelperCell& cell) {
  // Helper rows and columns are 0-based while the text is 1-based, so a helper at row index 100 is
  // written with row 101. The '$' signs keep the reference fixed wherever the engine places the
  // formula that holds it.
  std::string address(1, '$');
  address += ColumnLetters(cell.Col + 1);
  address += '$';
  address += WholeNumberText(cell.Row + 1);
  return address;
}

// A text value as a number ("3", " 2.5e1 "), as a spreadsheet reads a text
// handed to a numeric function.
std::optional<double> TextNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // std::from_chars accepts no leading '+' and no blanks, so both are removed first. " +2.5e1 "
  // reads as 25.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only a text that is wholly a finite number counts. "3x", an empty text and "inf" give no
  // value, so the caller reports #VALUE!.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// What a call gathers from its arguments.
struct TGathered {
  double Sum = 0.0;
  // Min starts at +infinity and Max at -infinity, so the first Take sets both. With no value taken
  // they stay infinite, and ComputeOwnCall checks Count before using them.
  double Min = std::numeric_limits<double>::infinity();
  double Max = -std::numeric_limits<double>::infinity();
  long long Count = 0;
  std::optional<ixion::formula_error_t> Error;

  void Take(double value) {
    Sum += value;
    Min = std::min(Min, value);
    Max = std::max(Max, value);
    ++Count;
  }
  void Fail(ixion::formula_error_t error) {
    // Only the first error met is kept. Later ones do not replace it.
    if (!Error) Error = error;
  }
};

// The computed result of a formula cell; an error when it has none (a cell
// of a circle of references, or one the engine could not compute).
ixion::formula_result ResultOf(const ixion::model_context& cxt, const ixion::abs_address_t& address) {
  try {
    const ixion::formula_cell* cell = cxt.get_formula_cell(address);
    // The throw_exception policy makes a cell without a result throw instead of waiting. A cell
    // that is not a formula cell also ends in ref_result_not_available.
    if (cell != nullptr) return cell->get_raw_result_cache(ixion::formula_result_wait_policy_t::throw_exception);
  } catch (const std::exception&) {
    // Falls through to the error.
  }
  return ixion::formula_result(ixion::formula_error_t::ref_result_not_available);
}

void GatherRange(const ixion::model_context& cxt, const TOwnArgument& argument, int rows, int cols, TGathered& out) {
  const TRange& a = argument.Area;
  // Row1 0 stands for whole columns, which run from row 1 to the model's last row, and Col1 0
  // stands for whole rows in the same way. Ends beyond the model are cut to `rows` and `cols`.
  // With rows 500, "A:A" reads rows 1 to 500, and "A1:A9999" also stops at 500.
  const int row1 = a.Row1 == 0 ? 1 : a.Row1;
  const int row2 = std::min(a.Row1 == 0 ? rows : a.Row2, rows);
  const int col1 = a.Col1 == 0 ? 1 : a.Col1;
  const int col2 = std::min(a.Col1 == 0 ? cols : a.Col2, cols);
  for (int row = row1; row <= row2; ++row) {
    for (int col = col1; col <= col2; ++col) {
      const ixion::abs_address_t address(argument.Sheet, row - 1, col - 1);
      switch (cxt.get_celltype(address)) {
        case ixion::celltype_t::numeric:
          out.Take(cxt.get_numeric_value(address));
          break;
        case ixion::celltype_t::formula: {
          const ixion::formula_result result = ResultOf(cxt, address);
          // A formula cell adds its number or its error. A text or truth result adds nothing, as a
          // text cell does.
          if (result.get_type() == ixion::formula_result::result_type::value) out.Take(result.get_value());
          if (result.get_type() == ixion::formula_result::result_type::error) out.Fail(result.get_error());
          break;
        }
        default:
          break;  // texts, truth values and empty cells
      }
    }
  }
}

void GatherValue(const ixion::model_context& cxt, const THelperCell& helper, TGathered& out) {
  const ixion::formula_result result = ResultOf(cxt, ixion::abs_address_t(helper.Sheet, helper.Row, helper.Col));
  switch (result.get_type()) {
    case ixion::formula_result::result_type::value:
      out.Take(result.get_value());
      break;
    case ixion::formula_result::result_type::string:
      // Unlike a cell in a block, a single value that is text must read as a number. "3" counts 3,
      // while "abc" sets #VALUE!.
      if (const auto number = TextNumber(result.get_string())) {
        out.Take(*number);
      } else {
        out.Fail(ixion::formula_error_t::invalid_value_type);
      }
      break;
    case ixion::formula_result::result_type::error:
      out.Fail(result.get_error());
      break;
    case ixion::formula_result::result_type::matrix:
      out.Fail(ixion::formula_error_t::invalid_value_type);
      break;
  }
}

}  // namespace

TOwnFunctionPlan::TOwnFunctionPlan(std::vector<std::string> sheetNames, TNamedBlocks names, int firstRow, int column)
    : sheetNames_(std::move(sheetNames)), names_(std::move(names)), firstRow_(firstRow), column_(column) {}

int TOwnFunctionPlan::RowsTaken() const {
  // Helper rows are counted per sheet, and the result is the largest count, since every sheet's
  // helpers start at the same first row.
  int most = 0;
  for (const auto& [sheet, rows] : rowsTaken_) most = std::max(most, rows);
  return most;
}

std::optional<std::string> TOwnFunctionPlan::Plan(std::string_view formula, int sheet) {
  std::string planned;
  std::size_t copied = 0;
  for (const TCall& call : Calls(formula)) {
    // Calls that start before `copied` lie inside an own call that has already been replaced, and
    // PlanCall planned them through its arguments. Unclosed calls are left as written.
    if (call.Begin < copied || call.Close == std::string_view::npos) continue;
    const std::optional<TOwnFunction> function = OwnFunction(call.Name);
    if (!function) continue;
    const std::optional<std::string> helper = PlanCall(formula, call.Open, call.Close, *function, sheet);
    if (!helper) return std::nullopt;
    planned.append(formula.substr(copied, call.Begin - copied));
    planned += *helper;
    copied = call.Close + 1;
  }
  // With no own call replaced, the text is returned unchanged.
  if (copied == 0) return std::string(formula);
  planned.append(formula.substr(copied));
  return planned;
}

std::optional<std::string> TOwnFunctionPlan::PlanCall(std::string_view formula, std::size_t open, std::size_t close,
                                                      TOwnFunction function, int sheet) {
  THelperCell call;
  call.Sheet = sheet;
  call.IsCall = true;
  call.Function = function;
  std::string reads;
  auto read = [&reads](std::string_view what) {
    if (!reads.empty()) reads += ',';
    reads += what;
  };
  for (const std::string_view text : Arguments(formula, open, close)) {
    // An empty argument, as in "MIN(,5)", becomes a Zero argument, which counts as the number 0.
    // So MIN(,5) is 0, AVERAGE(,4) is 2 and COUNT(,) is 2.
    if (text.empty()) {
      call.Arguments.push_back(TOwnArgument{});
      continue;
    }
    // An argument that is wholly a name or a reference is kept as a block for ComputeOwnCall.
    // Anything else, such as "A1+1" or "MIN(B1:B3)", is planned recursively and computed by the
    // engine in a helper cell.
    if (const std::optional<TOwnArgument> range = RangeArgument(text, sheet)) {
      call.Arguments.push_back(*range);
      read(text);
      continue;
    }
    // Plan the value's text first, so an own call inside it gets its helper before this value's
    // helper does. In "1+MIN(A1:A3,2*B1)" with first row 100, "2*B1" takes row 100, the MIN call
    // takes row 101, and the formula becomes "1+$..$102" in the helper's column.
    const std::optional<std::string> value = Plan(text, sheet);
    if (!value) return std::nullopt;
    THelperCell helper;
    helper.Sheet = sheet;
    helper.Formula = *value;
    const std::optional<std::size_t> index = AddHelper(std::move(helper));
    if (!index) return std::nullopt;
    TOwnArgument argument;
    argument.Kind = TOwnArgument::TKind::Value;
    argument.Helper = *index;
    call.Arguments.push_back(argument);
    read(AbsoluteAddress(helpers_[*index]));
  }
  // The call's formula is only SUM of the blocks and helper addresses it reads. With nothing to
  // read, as in "MIN()" or "MIN(,)", it is "0".
  call.Formula = reads.empty() ? std::string("0") : "SUM(" + reads + ")";
  const std::optional<std::size_t> index = AddHelper(std::move(call));
  if (!index) return std::nullopt;
  return AbsoluteAddress(helpers_[*index]);
}

std::optional<std::size_t> TOwnFunctionPlan::AddHelper(THelperCell cell) {
  // Each sheet fills its own column from firstRow_ down. Planning fails once the next row or the
  // column reaches the sheet's limits, and the failure reaches Plan as nothing.
  int& taken = rowsTaken_[cell.Sheet];
  if (column_ >= kMaxCols || firstRow_ + taken >= kMaxRows) return std::nullopt;
  cell.Row = firstRow_ + taken++;
  cell.Col = column_;
  helpers_.push_back(std::move(cell));
  return helpers_.size() - 1;
}

std::optional<TOwnArgument> TOwnFunctionPlan::RangeArgument(std::string_view text, int sheet) const {
  TOwnArgument argument;
  argument.Kind = TOwnArgument::TKind::Range;
  argument.Sheet = sheet;
  // A name of the sheet, else of the workbook.
  const std::string upper = AsciiUpper(text);
  // A name belonging to the formula's sheet wins over a workbook name of the same name. The block
  // and sheet index of the name replace the formula's own.
  auto name = names_.find({sheet, upper});
  if (name == names_.end()) name = names_.find({-1, upper});
  if (name != names_.end()) {
    argument.Sheet = name->second.first;
    argument.Area = name->second.second;
    return argument;
  }
  // A sheet prefix, quoted or plain.
  std::size_t at = 0;
  std::string prefix;
  // In a quoted prefix, a doubled apostrophe is read as one, so "'Tom''s'!A1" names the sheet
  // "Tom's". Without a '!' right after the closing quote the text is not a range. The caller never
  // passes an empty text, so front() is valid.
  if (text.front() == '\'') {
    const std::size_t end = SkipQuoted(text, 0);
    if (end == std::string_view::npos || end >= text.size() || text[end] != '!') return std::nullopt;
    for (std::size_t i = 1; i + 1 < end; ++i) {
      if (text[i] == '\'') ++i;  // a doubled apostrophe
      prefix += text[i];
    }
    at = end + 1;
  } else if (const std::size_t bang = text.find('!'); bang != std::string_view::npos) {
    prefix = text.substr(0, bang);
    at = bang + 1;
  }
  if (at > 0) {
    argument.Sheet = -1;
    // An exact match wins first, and only then does a match that ignores ASCII case count. This
    // picks the right sheet when two names differ only in case. An unknown sheet makes the
    // argument a value, not a range.
    for (std::size_t k = 0; k < sheetNames_.size() && argument.Sheet < 0; ++k) {
      if (sheetNames_[k] == prefix) argument.Sheet = static_cast<int>(k);
    }
    for (std::size_t k = 0; k < sheetNames_.size() && argument.Sheet < 0; ++k) {
      if (EqualIgnoringAsciiCase(sheetNames_[k], prefix)) argument.Sheet = static_cast<int>(k);
    }
    if (argument.Sheet < 0) return std::nullopt;
  }
  // The reference must take up the rest of the text, so "A1:A3*2" is not a range.
  const std::size_t length = ReadReference(text, at, argument.Area);
  if (length == 0 || at + length != text.size()) return std::nullopt;
  return argument;
}

ixion::formula_result ComputeOwnCall(const ixion::model_context& cxt, const THelperCell& call,
                                     const std::vector<THelperCell>& helpers, int rows, int cols) {
  TGathered gathered;
  for (const TOwnArgument& argument : call.Arguments) {
    switch (argument.Kind) {
      case TOwnArgument::TKind::Zero:
        gathered.Take(0.0);
        break;
      case TOwnArgument::TKind::Range:
        GatherRange(cxt, argument, rows, cols, gathered);
        break;
      case TOwnArgument::TKind::Value:
        GatherValue(cxt, helpers[argument.Helper], gathered);
        break;
    }
  }
  // COUNT returns before the error check, so errors in its blocks and values are passed over, not
  // returned.
  if (call.Function == TOwnFunction::Count) return ixion::formula_result(static_cast<double>(gathered.Count));
  if (gathered.Error) return ixion::formula_result(*gathered.Error);
  switch (call.Function) {
    case TOwnFunction::Min:
      return ixion::formula_result(gathered.Count > 0 ? gathered.Min : 0.0);
    case TOwnFunction::Max:
      return ixion::formula_result(gathered.Count > 0 ? gathered.Max : 0.0);
    case TOwnFunction::Average:
      if (gathered.Count == 0) return ixion::formula_result(ixion::formula_error_t::division_by_zero);
      return ixion::formula_result(gathered.Sum / static_cast<double>(gathered.Count));
    case TOwnFunction::Count:
      break;
  }
  return ixion::formula_result(static_cast<double>(gathered.Count));
}

std::string UncomputedFunction(std::string_view formula) {
  // Calls are tried in the order their names stand, so an outer unknown name is reported before
  // one nested in it. Own functions never count as uncomputed.
  for (const TCall& call : Calls(formula)) {
    if (!OwnFunction(call.Name) && !EngineComputes(call.Name)) return call.Name;
  }
  return {};
}

}  // namespace kvx::workbook::internal
