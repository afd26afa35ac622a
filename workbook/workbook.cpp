/*
 * Keeps the workbook's sheets (shared pointers to sheet data), its deduplicated style table, its
 * defined names and each sheet's view state, and tells every registered listener about each
 * change. Content writes go through Mutable, which during a transaction copies a sheet on its
 * first write, so the snapshot taken at TransactionBegin stays intact for TransactionRollback.
 * Content setters end in ContentChanged, which marks a recalculation as needed when formulas
 * exist, notifies, and sets the modified flag. Formulas are computed lazily: DisplayText and
 * Number run Recalculate first when recalcNeeded_ is set. Selection, scroll position and
 * sheet-selected flags are written in place through ViewState without copying and without setting
 * the modified flag.
 */
#include "workbook/workbook.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/messages.h"
#include "workbook/formula_engine.h"
#include "workbook/text_and_range_helpers.h"

namespace kvx::workbook {

using internal::ClipToUsed;
using internal::Lowered;
using internal::ValidCell;

// ------------------------------------------------------------- sheet data

std::string StyleKey(const TCellStyle& s) {
  // Fields are written in a fixed order, so two styles with equal keys count as the same entry in
  // styleIndex_; the control-character separators keep the number format, which may itself hold
  // commas, apart from the fields after it.
  std::ostringstream key;
  key << s.NumberFormat << '\x1e' << s.NumberFormatId << '\x1f' << s.Alignment.Horizontal << ',' << s.Alignment.Wrap
      << ',' << s.Alignment.Vertical << ',' << s.Alignment.Orientation << '\x1f' << s.Font.Face << ',' << s.Font.Size
      << ',' << s.Font.Bold << s.Font.Italic << s.Font.Underline << s.Font.Strikeout << s.Font.Outline << s.Font.Shadow
      << ',' << s.Font.Color << '\x1f';
  // The four borders always go in the order left, right, top, bottom, each closed by ';', so that
  // a line moved to another side gives a different key.
  for (const TBorderLine* line : {&s.Borders.Left, &s.Borders.Right, &s.Borders.Top, &s.Borders.Bottom}) {
    key << line->Style << ',' << line->Color << ';';
  }
  key << '\x1f' << s.Pattern.Pattern << ',' << s.Pattern.Foreground << ',' << s.Pattern.Background << '\x1f'
      << s.Protection.Locked << s.Protection.Hidden << s.QuotePrefix;
  return key.str();
}

// ------------------------------------------------------------ transaction

struct TWorkbook::TTransaction {
  // The sheet pointers as they were at TransactionBegin; these objects are never written while the
  // transaction lasts, because Mutable swaps in a copy first.
  std::vector<std::shared_ptr<TSheetData>> Sheets;
  std::vector<TDefinedName> Names;
  int Current = 1;
  int NextSheetId = 1;
  // Mutable copies a sheet only when it is not yet in this set, so a second write to the same
  // sheet reuses the copy; sheets inserted during the transaction go in directly and are never
  // copied.
  std::set<const TSheetData*> Owned;  // sheets already copied (or created) since Begin
};

// --------------------------------------------------------------- workbook

namespace {

// Accepts 1 to 255 bytes, led by a letter, '_' or '\\', followed by letters, digits, '_', '.' or
// '\\'; any byte of 0x80 or above passes both tests, so UTF-8 letters are allowed. For example
// "2x" fails at its first character.
bool ValidName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  const unsigned char first = static_cast<unsigned char>(name[0]);
  if (!std::isalpha(first) && first != '_' && first != '\\' && first < 0x80) return false;
  for (char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '_' && c != '.' && c != '\\' && u < 0x80) return false;
  }
  // Names that read as cell references are not allowed ("A1", "R1C1").
  if (ParseRange(name)) return false;
  return true;
}

}  // namespace

// Style 0 is the default style and is registered before Reset, because every new cell's Style is
// 0; Reset does not touch the style table, so styles survive it.
TWorkbook::TWorkbook(int sheetCount) {
  styles_.push_back(TCellStyle{});
  styleIndex_.emplace(StyleKey(styles_[0]), 0);
  Reset(sheetCount);
}

TWorkbook::~TWorkbook() = default;

void TWorkbook::Reset(int sheetCount) {
  // Reset(0) or a negative count still gives one sheet; more than 255 gives 255.
  sheetCount = std::clamp(sheetCount, 1, 255);
  // An open transaction is dropped without a rollback: its snapshot would refer to sheets that are
  // about to go.
  transaction_.reset();
  sheets_.clear();
  names_.clear();
  clipboard_.reset();
  readLosses_ = {};
  textForm_ = {};
  fileProperties_ = {};
  textSource_ = {};
  fileDefaultStyle_ = 0;
  for (int i = 1; i <= sheetCount; ++i) {
    auto sheet = std::make_shared<TSheetData>();
    // nextSheetId_ is not reset, so sheet ids keep growing over resets and a name's SheetId cannot
    // match a sheet of an earlier workbook.
    sheet->Id = nextSheetId_++;
    sheet->Name = "Sheet" + std::to_string(i);
    sheets_.push_back(sheet);
  }
  // Sheet numbers are 1-based; the first sheet starts out current and selected.
  sheets_[0]->Selected = true;
  current_ = 1;
  recalcNeeded_ = false;
  hasFormulas_ = false;
  // modified_ is cleared directly, without SetModified, so no Modified notification goes out for
  // the fresh workbook.
  modified_ = false;
  Notify(TChange::Structure);
  Notify(TChange::CurrentSheet);
}

// Takes over another workbook's sheets, names, styles and file data; this workbook's listeners
// stay, and are told about the new contents at the end.
void TWorkbook::AdoptContents(TWorkbook&& other) {
  transaction_.reset();
  clipboard_.reset();
  sheets_ = std::move(other.sheets_);
  names_ = std::move(other.names_);
  styles_ = std::move(other.styles_);
  styleIndex_ = std::move(other.styleIndex_);
  typedAsTextStyles_ = other.typedAsTextStyles_;
  other.typedAsTextStyles_ = false;
  fileDefaultStyle_ = other.fileDefaultStyle_;
  other.fileDefaultStyle_ = 0;
  readLosses_ = other.readLosses_;
  other.readLosses_ = {};
  textForm_ = other.textForm_;
  fileProperties_ = other.fileProperties_;
  textSource_ = std::move(other.textSource_);
  // The cache maps style indexes of the old table to derived styles, so it is wrong for the
  // adopted table and must go.
  numberFormatCache_.clear();
  // Clamped against the adopted sheet count, which NumSheets now reports.
  current_ = std::clamp(other.current_, 1, NumSheets());
  nextSheetId_ = other.nextSheetId_;
  // Whether the adopted sheets hold formulas is not checked here; both flags are set so the first
  // read computes, and Recalculate then stores what the engine reports.
  hasFormulas_ = true;
  recalcNeeded_ = true;
  // The other workbook gets a fresh single default style first, because Reset keeps the style
  // table; Reset then leaves it as a usable one-sheet workbook and notifies its own listeners.
  other.styles_ = {TCellStyle{}};
  other.styleIndex_ = {{StyleKey(other.styles_[0]), 0}};
  other.Reset(1);
  Notify(TChange::Structure);
  Notify(TChange::CurrentSheet);
}

// ----------------------------------------------------------- notification

int TWorkbook::AddListener(TListener listener) {
  // Ids rise by one per call and are not handed out again, so a stale id passed to RemoveListener
  // cannot remove a newer listener.
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

// An id that is not registered leaves the list as it is.
void TWorkbook::RemoveListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](const auto& entry) { return entry.first == id; }),
      listeners_.end());
}

void TWorkbook::Notify(TChange change) {
  // A listener may remove itself: iterate over a copy.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) entry.second(change);
}

void TWorkbook::SetModified(bool modified) {
  // Only the step from unmodified to modified notifies, so a burst of edits sends one Modified
  // until SetModified(false) clears the flag again.
  const bool fire = modified && !modified_;
  modified_ = modified;
  if (fire) Notify(TChange::Modified);
}

// Listeners hear the change itself before the Modified notification that SetModified may send.
void TWorkbook::Changed(TChange change) {
  Notify(change);
  SetModified(true);
}

void TWorkbook::ContentChanged() {
  // Without formulas nothing depends on other cells, so no recalculation is queued.
  if (hasFormulas_) recalcNeeded_ = true;
  Changed(TChange::Cells);
}

void TWorkbook::Recalculate() const {
  // The flag is cleared first, so a recomputation triggered from inside the engine's work does not
  // start another.
  recalcNeeded_ = false;
  if (!hasFormulas_) return;
  // The engine's answer replaces hasFormulas_; once it is false, later content changes no longer
  // queue a computation until a formula is written again.
  hasFormulas_ = EvaluateFormulas(sheets_, names_);
}

// For writes made through PutCell or MutableSheetData, which notify nobody: computes at once and
// then tells listeners to rebuild everything. The modified flag is left as it is.
void TWorkbook::FinishBulkChange() {
  hasFormulas_ = true;
  recalcNeeded_ = true;
  Recalculate();
  Notify(TChange::Structure);
  Notify(TChange::CurrentSheet);
}

// ----------------------------------------------------------------- sheets

TSheetData& TWorkbook::Mutable(int sheet) {
  // A sheet number outside 1..NumSheets() is clamped to the nearest sheet, for example 0 to sheet
  // 1.
  sheet = std::clamp(sheet, 1, NumSheets());
  auto& pointer = sheets_[sheet - 1];
  // Copy-on-write: the copy replaces the pointer in sheets_ while the snapshot keeps the original.
  // For example, two writes to sheet 2 after TransactionBegin copy it once, on the first write.
  if (transaction_ && transaction_->Owned.count(pointer.get()) == 0) {
    pointer = std::make_shared<TSheetData>(*pointer);
    transaction_->Owned.insert(pointer.get());
  }
  return *pointer;
}

// Writes into the current object of the sheet without copying it and without setting the modified
// flag.
TSheetData& TWorkbook::ViewState(int sheet) { return *sheets_[std::clamp(sheet, 1, NumSheets()) - 1]; }

// Write access for bulk writers: the modified flag is set here, but listeners get no Cells
// notification and no recalculation is queued.
TSheetData& TWorkbook::MutableSheetData(int sheet) {
  TSheetData& data = Mutable(sheet);
  SetModified(true);
  return data;
}

const TSheetData& TWorkbook::SheetData(int sheet) const {
  sheet = std::clamp(sheet, 1, NumSheets());
  return *sheets_[sheet - 1];
}

void TWorkbook::SetSheet(int sheet) {
  // Switching to the sheet that is already current does nothing, so a group of selected sheets
  // stays selected.
  if (sheet < 1 || sheet > NumSheets() || sheet == current_) return;
  current_ = sheet;
  // The current sheet is always among the selected ones; a plain switch
  // selects it alone.
  for (int i = 1; i <= NumSheets(); ++i) {
    const bool selected = i == sheet;
    // Only flags that differ are written.
    if (sheets_[i - 1]->Selected != selected) ViewState(i).Selected = selected;
  }
  Notify(TChange::CurrentSheet);
}

// Tries stem + "1", stem + "2", ... and returns the first name no sheet has, compared without
// regard to case; with Sheet1 and Sheet2 present, "Sheet" gives "Sheet3".
std::string TWorkbook::UniqueSheetName(const std::string& stem) const {
  for (int n = 1;; ++n) {
    const std::string name = stem + std::to_string(n);
    if (SheetFromName(name) == 0) return name;
  }
}

void TWorkbook::InsertSheets(int before, int count, const std::string& nameStem) {
  if (count < 1) return;
  // before = NumSheets() + 1 appends; anything outside 1..NumSheets()+1 is clamped into that
  // range.
  before = std::clamp(before, 1, NumSheets() + 1);
  count = std::min(count, 255);
  for (int i = 0; i < count; ++i) {
    auto sheet = std::make_shared<TSheetData>();
    sheet->Id = nextSheetId_++;
    sheet->Name = UniqueSheetName(nameStem);
    // A sheet created during a transaction is owned from the start: it needs no copy, and a
    // rollback drops it because the snapshot never held it.
    if (transaction_) transaction_->Owned.insert(sheet.get());
    // Each new sheet goes after the previous one, so the new sheets keep their creation order.
    sheets_.insert(sheets_.begin() + (before - 1) + i, sheet);
  }
  // Keeps current_ on the same sheet: with sheet 3 current, two sheets inserted before sheet 2
  // make it sheet 5.
  if (current_ >= before) current_ += count;
  Changed(TChange::Structure);
}

void TWorkbook::DeleteSheets(int first, int count) {
  if (first < 1 || first > NumSheets() || count < 1) return;
  count = std::min(count, NumSheets() - first + 1);
  // Clamps to the sheets that exist, then keeps one: with 3 sheets, deleting 5 from sheet 1
  // deletes sheets 1 and 2.
  if (count >= NumSheets()) count = NumSheets() - 1;  // one sheet always stays
  if (count < 1) return;
  std::set<int> goneIds;
  // The ids are collected before the erase, while the deleted sheets can still be reached.
  for (int i = 0; i < count; ++i) goneIds.insert(sheets_[first - 1 + i]->Id);
  sheets_.erase(sheets_.begin() + (first - 1), sheets_.begin() + (first - 1 + count));
  // Names pointing at a deleted sheet, or local to one, go with it.
  names_.erase(std::remove_if(names_.begin(), names_.end(),
                              [&](const TDefinedName& n) {
                                return goneIds.count(n.SheetId) != 0 || goneIds.count(n.ScopeId) != 0;
                              }),
               names_.end());
  // A current sheet after the deleted block moves down; one inside it lands on the first sheet
  // after the block, or on the new last sheet. With 5 sheets and sheets 2 to 3 deleted, sheet 4
  // becomes 2 and sheet 3 becomes 2; deleting 4 to 5 with sheet 5 current makes sheet 3 current.
  if (current_ >= first + count) {
    current_ -= count;
  } else if (current_ >= first) {
    current_ = std::min(first, NumSheets());
  }
  bool anySelected = false;
  for (const auto& sheet : sheets_) anySelected = anySelected || sheet->Selected;
  // Only when no remaining sheet is selected does the current sheet get selected again.
  if (!anySelected) ViewState(current_).Selected = true;
  // Formulas may refer to the deleted sheets, so their results must be computed again.
  if (hasFormulas_) recalcNeeded_ = true;
  Changed(TChange::Structure);
  Notify(TChange::CurrentSheet);
}

bool TWorkbook::MoveSheet(int from, int before) {
  if (from < 1 || from > NumSheets() || before < 1 || before > NumSheets() + 1) return false;
  // `before` counts positions before the removal: moving sheet 2 before 5 ends at position 4,
  // moving sheet 4 before 2 ends at position 2; before = from or from + 1 moves nothing.
  const int to = before > from ? before - 1 : before;  // its position afterwards
  if (to == from) return true;
  // The current sheet is found again by its object after the move, since its index may shift.
  const TSheetData* current = sheets_[current_ - 1].get();
  auto moved = sheets_[from - 1];
  sheets_.erase(sheets_.begin() + (from - 1));
  sheets_.insert(sheets_.begin() + (to - 1), std::move(moved));
  for (int i = 1; i <= NumSheets(); ++i) {
    if (sheets_[i - 1].get() == current) current_ = i;
  }
  Changed(TChange::Structure);
  Notify(TChange::CurrentSheet);
  return true;
}

std::string TWorkbook::SheetName(int sheet) const {
  if (sheet < 1 || sheet > NumSheets()) return {};
  return sheets_[sheet - 1]->Name;
}

bool TWorkbook::SetSheetName(int sheet, const std::string& name) {
  if (sheet < 1 || sheet > NumSheets()) return false;
  // At most 31 characters (not bytes: "Größenklassen der Planetoiden" fits).
  if (name.empty() || Utf8Length(name) > 31 || name.find_first_of(":\\/?*[]") != std::string::npos) return false;
  // A name may not begin or end with an apostrophe, since apostrophes quote sheet names in
  // references.
  if (name.front() == '\'' || name.back() == '\'') return false;
  const int other = SheetFromName(name);
  // A match on the same sheet is allowed, so "data" can be renamed to "Data".
  if (other != 0 && other != sheet) return false;
  const std::string old = sheets_[sheet - 1]->Name;
  // An unchanged name returns before any write, so nothing is marked as modified.
  if (old == name) return true;
  Mutable(sheet).Name = name;
  // Formulas naming the sheet follow the new name.
  if (hasFormulas_) {
    for (int s = 1; s <= NumSheets(); ++s) {
      // Reads go through sheets_ and a sheet is taken through Mutable only for a formula that
      // actually changes, so sheets without the name are not copied into a transaction. After a
      // copy, sheets_[s - 1] points to the copy, so the loop goes on reading it.
      for (std::size_t r = 0; r < sheets_[s - 1]->Rows.size(); ++r) {
        for (std::size_t c = 0; c < sheets_[s - 1]->Rows[r].size(); ++c) {
          const TCell& cell = sheets_[s - 1]->Rows[r][c];
          if (cell.Kind != TCellKind::Formula) continue;
          std::string renamed = RenameSheetInFormula(cell.Formula, old, name);
          if (renamed != cell.Formula) Mutable(s).Rows[r][c].Formula = std::move(renamed);
        }
      }
    }
    recalcNeeded_ = true;
  }
  Changed(TChange::Structure);
  return true;
}

// Case-insensitive; the first matching sheet wins, and 0 means none, since sheets count from 1.
int TWorkbook::SheetFromName(std::string_view name) const {
  const std::string lower = Lowered(name);
  for (int i = 1; i <= NumSheets(); ++i) {
    if (Lowered(sheets_[i - 1]->Name) == lower) return i;
  }
  return 0;
}

bool TWorkbook::SheetSelected(int sheet) const {
  if (sheet < 1 || sheet > NumSheets()) return false;
  return sheets_[sheet - 1]->Selected;
}

void TWorkbook::SetSheetSelected(int sheet, bool selected) {
  if (sheet < 1 || sheet > NumSheets()) return;
  if (!selected && sheet == current_) return;  // the current sheet stays selected
  if (sheets_[sheet - 1]->Selected == selected) return;
  ViewState(sheet).Selected = selected;
  // Selection of sheet tabs is view state: listeners are told, but the workbook is not marked as
  // modified.
  Notify(TChange::Structure);
}

void TWorkbook::ShowActiveSheetTab() { Notify(TChange::ShowTab); }

// ------------------------------------------------------------------ cells

TCell& TWorkbook::CellRef(TSheetData& sheet, int row, int col) {
  // Grows the sheet so that the cell exists: rows are 1-based and each row is only as long as its
  // last touched column. Callers check ValidCell first; row or column 0 would index position -1.
  if (static_cast<int>(sheet.Rows.size()) < row) sheet.Rows.resize(row);
  auto& cells = sheet.Rows[row - 1];
  if (static_cast<int>(cells.size()) < col) cells.resize(col);
  return cells[col - 1];
}

std::string TWorkbook::DisplayText(const TSheetData& sheet, const TCell& cell) const {
  (void)sheet;
  // The sheet argument is not used; the workbook's own locale applies.
  return DisplayText(cell, Locale());
}

std::string TWorkbook::DisplayText(const TCell& cell, const TFormatLocale& locale) const {
  const TCellStyle& style = styles_[cell.Style];
  switch (cell.Kind) {
    case TCellKind::Empty:
      return {};
    case TCellKind::Number:
      return FormatNumber(cell.Number, style.NumberFormat, locale);
    case TCellKind::Text:
      // A text is shown as it is unless its style has a number format to apply to it.
      return style.NumberFormat.empty() ? cell.Text : FormatText(cell.Text, style.NumberFormat);
    case TCellKind::Formula:
      // Formula results are computed lazily here; a result that is not a number shows cell.Text,
      // such as the "#NAME?" SetFormula puts in place before any computation.
      if (recalcNeeded_) Recalculate();
      if (cell.Result == TFormulaResult::Number) return FormatNumber(cell.Number, style.NumberFormat, locale);
      return cell.Text;
  }
  return {};
}

std::string TWorkbook::EntryText(const TSheetData& sheet, const TCell& cell) const {
  (void)sheet;
  return EntryText(cell, Locale());
}

std::string TWorkbook::EntryText(const TCell& cell, const TFormatLocale& locale) const {
  switch (cell.Kind) {
    case TCellKind::Empty:
      return {};
    case TCellKind::Number:
      return EntryTextForNumber(cell.Number, styles_[cell.Style].NumberFormat, locale);
    case TCellKind::Text: {
      // Led by the apostrophe where typing the text alone would give
      // another cell (a number, a date, a time, a formula, another text).
      const TTypedEntry typed = ParseTypedEntry(cell.Text, locale);
      return typed.Kind == TTypedEntry::TKind::Text && typed.Text == cell.Text ? cell.Text : "'" + cell.Text;
    }
    case TCellKind::Formula:
      // Formulas are stored without '=' and with a fixed decimal sign; the entry shows the
      // locale's decimal sign.
      return "=" + FormulaToLocal(cell.Formula, locale.Decimal);
  }
  return {};
}

std::string TWorkbook::Text(int row, int col) const { return TextOn(current_, row, col); }

std::string TWorkbook::TextOn(int sheet, int row, int col) const {
  const TSheetData& data = SheetData(sheet);
  const TCell* cell = data.CellAt(row, col);
  return cell ? DisplayText(data, *cell) : std::string();
}

std::string TWorkbook::EntryOn(int sheet, int row, int col) const {
  const TSheetData& data = SheetData(sheet);
  const TCell* cell = data.CellAt(row, col);
  return cell ? EntryText(data, *cell) : std::string();
}

std::string TWorkbook::TextOn(int sheet, int row, int col, const TFormatLocale& locale) const {
  const TCell* cell = SheetData(sheet).CellAt(row, col);
  return cell ? DisplayText(*cell, locale) : std::string();
}

std::string TWorkbook::EntryOn(int sheet, int row, int col, const TFormatLocale& locale) const {
  const TCell* cell = SheetData(sheet).CellAt(row, col);
  return cell ? EntryText(*cell, locale) : std::string();
}

void TWorkbook::SetText(int row, int col, std::string_view text) {
  // Cells outside the sheet's limits are ignored without notice.
  if (!ValidCell(row, col)) return;
  TCell& cell = CellRef(MutableCurrent(), row, col);
  // Source links the cell to its text in the read file (CommitEntry reads it back through
  // textSource_); any new content drops the link.
  cell.Source = 0;
  cell.Formula.clear();
  if (text.empty()) {
    // An empty text makes the cell Empty but keeps its Style, so the cell's formatting survives
    // clearing it.
    cell.Kind = TCellKind::Empty;
    cell.Text.clear();
  } else {
    cell.Kind = TCellKind::Text;
    cell.Text.assign(text);
  }
  cell.Number = 0.0;
  ContentChanged();
}

double TWorkbook::Number(int row, int col) const {
  const TCell* cell = Cell(row, col);
  // Empty and text cells, and formulas whose result is not a number, read as 0.0.
  if (cell == nullptr) return 0.0;
  if (cell->Kind == TCellKind::Number) return cell->Number;
  if (cell->Kind == TCellKind::Formula) {
    if (recalcNeeded_) Recalculate();
    return cell->Result == TFormulaResult::Number ? cell->Number : 0.0;
  }
  return 0.0;
}

void TWorkbook::SetNumber(int row, int col, double value) {
  if (!ValidCell(row, col)) return;
  TCell& cell = CellRef(MutableCurrent(), row, col);
  cell.Source = 0;
  cell.Kind = TCellKind::Number;
  cell.Number = value;
  cell.Text.clear();
  cell.Formula.clear();
  ContentChanged();
}

std::string TWorkbook::Entry(int row, int col) const { return EntryOn(current_, row, col); }

void TWorkbook::SetEntry(int row, int col, std::string_view text) { SetEntry(row, col, text, Locale()); }

void TWorkbook::SetEntry(int row, int col, std::string_view text, const TFormatLocale& locale) {
  if (!ValidCell(row, col)) return;
  // The typed text is parsed with the given locale; the parsed entry then decides the kind of
  // cell.
  SetEntry(row, col, ParseTypedEntry(text, locale), locale.Decimal);
}

// Switches the cell to a variant of its style with QuotePrefix set to `typed`. The key (style
// index plus a suffix) caches the variant's index, so repeated entries skip building and looking
// up a full style key.
void TWorkbook::SetTypedAsText(TCell& cell, bool typed) {
  if (styles_[cell.Style].QuotePrefix == typed) return;
  std::string& key = formatKey_;
  key.clear();
  char number[16];
  key.append(number, std::to_chars(number, number + sizeof number, cell.Style).ptr);
  // The suffix keeps these keys apart from the number-format keys built below, which join index
  // and format with another separator.
  key += typed ? "\x1d'" : "\x1d";
  auto it = numberFormatCache_.find(key);
  if (it == numberFormatCache_.end()) {
    TCellStyle style = styles_[cell.Style];
    style.QuotePrefix = typed;
    it = numberFormatCache_.emplace(key, StyleIndex(style)).first;
  }
  cell.Style = it->second;
}

void TWorkbook::SetEntry(int row, int col, const TTypedEntry& entry, char decimal) {
  if (!ValidCell(row, col)) return;
  // Whether the entry is a text typed as a text, which the cell's style keeps.
  if (entry.TypedAsText || typedAsTextStyles_) {
    const TCell* had = CurrentSheetData().CellAt(row, col);
    // A cell whose style carries QuotePrefix loses it when an entry not typed as text goes in, so
    // the flag follows the latest entry.
    if (entry.TypedAsText || (had != nullptr && styles_[had->Style].QuotePrefix)) {
      SetTypedAsText(CellRef(MutableCurrent(), row, col), entry.TypedAsText);
    }
  }
  switch (entry.Kind) {
    case TTypedEntry::TKind::Empty: {
      // An empty entry clears the content but keeps the style, as SetText does for an empty text.
      TCell& cell = CellRef(MutableCurrent(), row, col);
      cell.Source = 0;
      cell.Kind = TCellKind::Empty;
      cell.Text.clear();
      cell.Formula.clear();
      cell.Number = 0.0;
      ContentChanged();
      return;
    }
    case TTypedEntry::TKind::Text:
      SetText(row, col, entry.Text);
      return;
    case TTypedEntry::TKind::Formula:
      // The entry's formula is in the locale's form and is converted to the stored form before
      // SetFormula checks sheet names.
      SetFormula(row, col, FormulaFromLocal(entry.Text, decimal));
      return;
    case TTypedEntry::TKind::Number: {
      TSheetData& sheet = MutableCurrent();
      TCell& cell = CellRef(sheet, row, col);
      cell.Source = 0;
      cell.Kind = TCellKind::Number;
      cell.Number = entry.Number;
      cell.Text.clear();
      cell.Formula.clear();
      if (!entry.SuggestedFormat.empty()) {
        const TCellStyle& current = styles_[cell.Style];
        const TFormatClass have = ClassifyFormat(current.NumberFormat);
        const TFormatClass want = ClassifyFormat(entry.SuggestedFormat);
        // A typed date or time gets a date or time format unless the cell
        // already shows one of that kind.
        if (have != want && !(have == TFormatClass::DateTime && want != TFormatClass::Number)) {
          std::string& key = formatKey_;
          key.clear();
          char number[16];
          key.append(number, std::to_chars(number, number + sizeof number, cell.Style).ptr);
          // The key joins the current style index and the suggested format, so each pair of the
          // two is turned into a style only once.
          key += '\x1e';
          key += entry.SuggestedFormat;
          auto it = numberFormatCache_.find(key);
          if (it == numberFormatCache_.end()) {
            TCellStyle style = current;
            style.NumberFormat = entry.SuggestedFormat;
            // The format is now given as text, so the id of the old built-in format is cleared
            // with it.
            style.NumberFormatId = 0;
            it = numberFormatCache_.emplace(key, StyleIndex(style)).first;
          }
          cell.Style = it->second;
        }
      }
      ContentChanged();
      return;
    }
  }
}

// Returns false when a typed formula is rejected: a message is shown and the cell stays as it was.
// Every other entry returns true.
bool TWorkbook::CommitEntry(int row, int col, std::string_view text) {
  // The edit text confirmed unchanged leaves the cell as it is, but for
  // the text it had in its file ("01067" confirmed as "1067"): what was
  // confirmed is what a save writes.
  if (text == Entry(row, col)) {
    std::string_view own;
    if (const TCell* cell = Cell(row, col); cell != nullptr && textSource_.Of(*cell, own) && own != text) {
      CellRef(MutableCurrent(), row, col).Source = 0;
      // ContentChanged marks the workbook as modified even though the shown value is the same, so
      // a save writes the confirmed text.
      ContentChanged();
    }
    return true;
  }
  // Parsed with the workbook's own locale, the same form Entry gave to the edit.
  const TTypedEntry entry = ParseTypedEntry(text, Locale());
  if (entry.Kind == TTypedEntry::TKind::Formula) {
    std::vector<std::string> sheetNames;
    for (const auto& sheet : sheets_) sheetNames.push_back(sheet->Name);
    // Sheet names are brought to their own case before the checks, as SetFormula does when it
    // stores the formula.
    const std::string formula = SheetNamesAsNamed(FormulaFromLocal(entry.Text, Locale().Decimal), sheetNames);
    const std::string shown(text);
    // A function the engine cannot compute is reported by name; both messages carry the text as
    // typed.
    if (const std::string name = UncomputedFunction(formula); !name.empty()) {
      ShowMessage(
          "Die Formel " + shown + " ist ungültig: Die Funktion " + name + " kennt das Programm nicht (#NAME?).",
          "The formula " + shown + " is not valid: the program does not know the function " + name + " (#NAME?).",
          MessageIcon::Error);
      return false;
    }
    if (!FormulaAccepted(formula, sheetNames)) {
      ShowMessage("Die Formel " + shown + " ist ungültig.", "The formula " + shown + " is not valid.",
                  MessageIcon::Error);
      return false;
    }
  }
  SetEntry(row, col, entry, Locale().Decimal);
  return true;
}

// Returns the stored form with '=' in front, not the locale's form that Entry gives.
std::string TWorkbook::Formula(int row, int col) const {
  const TCell* cell = Cell(row, col);
  if (cell == nullptr || cell->Kind != TCellKind::Formula) return {};
  return "=" + cell->Formula;
}

void TWorkbook::SetFormula(int row, int col, std::string_view formula) {
  if (!ValidCell(row, col)) return;
  // The leading '=' is optional; "=" alone or an empty formula leaves an empty cell.
  if (!formula.empty() && formula.front() == '=') formula.remove_prefix(1);
  if (formula.empty()) {
    SetText(row, col, "");
    return;
  }
  // A sheet named in other case is written as it is named (sheet names
  // compare without regard to case; the engine and the files do not).
  std::string written(formula);
  // The list of sheet names is built only when the formula can name a sheet, that is, when it
  // holds '!'.
  if (formula.find('!') != std::string_view::npos) {
    std::vector<std::string> sheetNames;
    for (const auto& sheet : sheets_) sheetNames.push_back(sheet->Name);
    written = SheetNamesAsNamed(formula, sheetNames);
  }
  TCell& cell = CellRef(MutableCurrent(), row, col);
  cell.Source = 0;
  cell.Kind = TCellKind::Formula;
  cell.Formula = std::move(written);
  // Until the engine has computed it (a function it does not know keeps
  // this).
  cell.Result = TFormulaResult::Error;
  cell.Number = 0.0;
  cell.Text = "#NAME?";
  // Set so that the next read runs the engine, which replaces the "#NAME?" placeholder.
  hasFormulas_ = true;
  ContentChanged();
}

TCellKind TWorkbook::CellKind(int row, int col) const {
  const TCell* cell = Cell(row, col);
  return cell ? cell->Kind : TCellKind::Empty;
}

// Places a complete cell on any sheet without notifying listeners; a style index outside the table
// falls back to the default style 0.
void TWorkbook::PutCell(int sheet, int row, int col, TCell cell) {
  if (!ValidCell(row, col) || sheet < 1 || sheet > NumSheets()) return;
  if (cell.Style >= styles_.size()) cell.Style = 0;
  if (cell.Kind == TCellKind::Formula) hasFormulas_ = true;
  CellRef(Mutable(sheet), row, col) = std::move(cell);
  if (hasFormulas_) recalcNeeded_ = true;
  // Only the modified flag is set here; listeners hear of bulk writes through FinishBulkChange.
  SetModified(true);
}

// -------------------------------------------------------------- selection

TRange TWorkbook::Resolve(int row1, int col1, int row2, int col2, bool clipToUsed) const {
  const TSheetData& sheet = CurrentSheetData();
  const int lastRow = clipToUsed ? std::max(1, sheet.LastRow()) : kMaxRows;
  const int lastCol = clipToUsed ? std::max(1, sheet.LastCol()) : kMaxCols;
  TRange range;
  range.Row1 = row1 < 1 ? 1 : std::min(row1, kMaxRows);
  range.Col1 = col1 < 1 ? 1 : std::min(col1, kMaxCols);
  range.Row2 = row2 < 1 ? (row1 < 1 ? lastRow : std::max(lastRow, range.Row1)) : std::min(row2, kMaxRows);
  range.Col2 = col2 < 1 ? (col1 < 1 ? lastCol : std::max(lastCol, range.Col1)) : std::min(col2, kMaxCols);
  // Reversed corners are put in order: rows 7 to 3 become 3 to 7.
  if (range.Row1 > range.Row2) std::swap(range.Row1, range.Row2);
  if (range.Col1 > range.Col2) std::swap(range.Col1, range.Col2);
  return range;
}

// Replaces the selection by one range; the active cell stays where it is if the range holds it,
// otherwise it moves to the range's top-left cell.
void TWorkbook::SetSelection(int row1, int col1, int row2, int col2) {
  TRange range = Resolve(row1, col1, row2, col2, false);
  TSheetData& sheet = ViewState(current_);
  sheet.Selection = {range};
  if (!range.Contains(sheet.ActiveRow, sheet.ActiveCol)) {
    sheet.ActiveRow = range.Row1;
    sheet.ActiveCol = range.Col1;
  }
  Notify(TChange::Selection);
}

// Adds a range to the selection and makes its top-left cell active.
void TWorkbook::AddSelection(int row1, int col1, int row2, int col2) {
  TRange range = Resolve(row1, col1, row2, col2, false);
  TSheetData& sheet = ViewState(current_);
  sheet.Selection.push_back(range);
  sheet.ActiveRow = range.Row1;
  sheet.ActiveCol = range.Col1;
  Notify(TChange::Selection);
}

void TWorkbook::SetSelectionRanges(const std::vector<TRange>& ranges, int activeRow, int activeCol) {
  // An empty list or an active cell outside the sheet leaves the selection as it is; the active
  // cell is not checked against the ranges.
  if (ranges.empty() || !ValidCell(activeRow, activeCol)) return;
  std::vector<TRange> clipped;
  for (const TRange& r : ranges) clipped.push_back(Resolve(r.Row1, r.Col1, r.Row2, r.Col2, false));
  TSheetData& sheet = ViewState(current_);
  // An unchanged selection sends no notification.
  if (sheet.Selection == clipped && sheet.ActiveRow == activeRow && sheet.ActiveCol == activeCol) return;
  sheet.Selection = std::move(clipped);
  sheet.ActiveRow = activeRow;
  sheet.ActiveCol = activeCol;
  Notify(TChange::Selection);
}

// Selects from a reference typed as text, such as "Sheet2!A1:B3" or a defined name; returns false
// and changes nothing when neither reading works.
bool TWorkbook::SetSelectionText(std::string_view text) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  if (!trimmed.empty() && trimmed.front() == '=') trimmed.remove_prefix(1);
  // A sheet prefix "Sheet2!A1:B3" switches to that sheet.
  int sheet = current_;
  std::string_view refs = trimmed;
  // The last '!' splits the sheet prefix from the references.
  const std::size_t bang = trimmed.rfind('!');
  if (bang != std::string_view::npos) {
    std::string prefix(trimmed.substr(0, bang));
    // Only the outer apostrophes of a quoted sheet name are removed here.
    if (prefix.size() >= 2 && prefix.front() == '\'' && prefix.back() == '\'')
      prefix = prefix.substr(1, prefix.size() - 2);
    sheet = SheetFromName(prefix);
    if (sheet == 0) return false;
    refs = trimmed.substr(bang + 1);
  }
  std::vector<TRange> ranges;
  // A range list is tried first; only text that is not one is looked up as a defined name, which
  // then also picks the name's sheet.
  if (auto parsed = ParseRangeList(refs)) {
    ranges = *parsed;
  } else if (auto name = FindName(refs)) {
    for (int i = 1; i <= NumSheets(); ++i) {
      if (sheets_[i - 1]->Id == name->SheetId) sheet = i;
    }
    ranges = {name->Range};
  } else {
    return false;
  }
  // The sheet is switched first, so the selection below lands on the target sheet and listeners
  // hear CurrentSheet before Selection.
  SetSheet(sheet);
  TSheetData& data = ViewState(current_);
  data.Selection = ranges;
  // The active cell becomes the top-left cell of the first range.
  data.ActiveRow = ranges.front().Row1;
  data.ActiveCol = ranges.front().Col1;
  Notify(TChange::Selection);
  return true;
}

std::string TWorkbook::Selection() const { return RangeListName(CurrentSheetData().Selection); }

TRange TWorkbook::SelectionRange(int index) const {
  const auto& selection = CurrentSheetData().Selection;
  // An index outside the list gives the first range; this relies on the selection holding at least
  // one range.
  if (index < 0 || index >= static_cast<int>(selection.size())) return selection.front();
  return selection[index];
}

void TWorkbook::SetActiveCell(int row, int col, bool keepSelection) {
  if (!ValidCell(row, col)) return;
  TSheetData& sheet = ViewState(current_);
  bool inside = false;
  for (const TRange& r : sheet.Selection) inside = inside || r.Contains(row, col);
  // With keepSelection and the cell inside any range, the ranges stay; otherwise the selection
  // collapses to that one cell.
  if (!(keepSelection && inside)) sheet.Selection = {TRange{row, col, row, col}};
  sheet.ActiveRow = row;
  sheet.ActiveCol = col;
  Notify(TChange::Selection);
}

void TWorkbook::SetTopLeft(int row, int col) {
  if (!ValidCell(row, col)) return;
  const TSheetData& current = CurrentSheetData();
  // An unchanged position returns early, so scrolling to the same place sends no View
  // notification.
  if (current.TopRow == row && current.LeftCol == col) return;
  // The scroll position is view state, not content: it is kept outside
  // the undo of a transaction.
  TSheetData& sheet = *sheets_[current_ - 1];
  sheet.TopRow = row;
  sheet.LeftCol = col;
  Notify(TChange::View);
}

// ------------------------------------------------------------------ names

bool TWorkbook::DefineName(const std::string& name, std::string_view reference) {
  // If a name of this spelling, in any case, is already local to the current sheet, that local
  // name is redefined; otherwise the workbook-wide one is defined or replaced.
  const int currentId = sheets_[current_ - 1]->Id;
  const std::string lower = Lowered(name);
  for (const auto& n : names_) {
    if (n.ScopeId == currentId && Lowered(n.Name) == lower) return DefineScopedName(name, reference, current_);
  }
  return DefineScopedName(name, reference, 0);
}

bool TWorkbook::DefineScopedName(const std::string& name, std::string_view reference, int localTo) {
  // localTo 0 defines a workbook-wide name; 1 to NumSheets() makes it local to that sheet.
  if (!ValidName(name) || localTo < 0 || localTo > NumSheets()) return false;
  std::string_view ref = reference;
  if (!ref.empty() && ref.front() == '=') ref.remove_prefix(1);
  int sheet = current_;
  const std::size_t bang = ref.rfind('!');
  if (bang != std::string_view::npos) {
    std::string prefix(ref.substr(0, bang));
    if (prefix.size() >= 2 && prefix.front() == '\'' && prefix.back() == '\'') {
      // Removes the outer apostrophes and turns each doubled apostrophe into one: 'Bob''s' gives
      // Bob's, the form NameReference writes.
      std::string unescaped;
      for (std::size_t i = 1; i + 1 < prefix.size(); ++i) {
        unescaped += prefix[i];
        if (prefix[i] == '\'' && i + 2 < prefix.size() && prefix[i + 1] == '\'') ++i;
      }
      prefix = unescaped;
    }
    sheet = SheetFromName(prefix);
    if (sheet == 0) return false;
    ref = ref.substr(bang + 1);
  }
  // Only one range is accepted; without a sheet prefix the reference points at the current sheet.
  const auto range = ParseRange(ref);
  if (!range) return false;
  const std::string lower = Lowered(name);
  const int sheetId = sheets_[sheet - 1]->Id;
  int scope = localTo == 0 ? 0 : sheets_[localTo - 1]->Id;
  // Print_Area, in any case, is always local to the sheet it points at, whatever localTo asked
  // for.
  if (lower == "print_area") scope = sheetId;
  const TDefinedName defined{name, sheetId, *range, scope};
  bool replaced = false;
  // Every entry of the same scope and the same name, compared without regard to case, is
  // overwritten, and the new spelling is kept.
  for (auto& existing : names_) {
    if (existing.ScopeId == scope && Lowered(existing.Name) == lower) {
      existing = defined;
      replaced = true;
    }
  }
  if (!replaced) names_.push_back(defined);
  if (hasFormulas_) recalcNeeded_ = true;
  Changed(TChange::Cells);
  return true;
}

// Removes the name FindName resolves on the current sheet: with "Data" both local to sheet 2 and
// workbook-wide, deleting it on sheet 2 removes the local one and leaves the workbook-wide one.
void TWorkbook::DeleteName(std::string_view name) {
  const std::optional<TDefinedName> found = FindName(name);
  if (!found) return;
  const std::string lower = Lowered(name);
  names_.erase(
      std::remove_if(names_.begin(), names_.end(),
                     [&](const TDefinedName& n) { return n.ScopeId == found->ScopeId && Lowered(n.Name) == lower; }),
      names_.end());
  if (hasFormulas_) recalcNeeded_ = true;
  Changed(TChange::Cells);
}

// A name local to the current sheet wins over a workbook-wide one of the same spelling; names
// local to other sheets are never found.
std::optional<TDefinedName> TWorkbook::FindName(std::string_view name) const {
  const std::string lower = Lowered(name);
  const int currentId = sheets_[current_ - 1]->Id;
  const TDefinedName* global = nullptr;
  for (const auto& n : names_) {
    if (Lowered(n.Name) != lower) continue;
    if (n.ScopeId == currentId) return n;
    if (n.ScopeId == 0) global = &n;
  }
  if (global) return *global;
  return std::nullopt;
}

std::vector<TDefinedName> TWorkbook::Names() const { return names_; }

std::string TWorkbook::NameReference(const TDefinedName& name) const {
  std::string sheetName;
  for (const auto& sheet : sheets_) {
    if (sheet->Id == name.SheetId) sheetName = sheet->Name;
  }
  bool needsQuotes = false;
  // Any character other than an ASCII letter, digit or '_' quotes the sheet name, including every
  // UTF-8 byte; "My Sheet" gives 'My Sheet'.
  for (char c : sheetName) needsQuotes = needsQuotes || !(std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (needsQuotes) {
    std::string escaped;
    for (char c : sheetName) {
      escaped += c;
      // Apostrophes in the name are doubled, which DefineScopedName undoes when reading.
      if (c == '\'') escaped += '\'';
    }
    sheetName = "'" + escaped + "'";
  }
  return sheetName + "!" + RangeName(name.Range, true);
}

// Only asks listeners to start editing; the workbook itself changes nothing.
void TWorkbook::StartEdit() { Notify(TChange::EditRequested); }

void TWorkbook::Refresh() { Notify(TChange::Structure); }

// ------------------------------------------------------------- view flags

void TWorkbook::SetViewFlag(bool& flag, bool on) {
  // The View notification goes out even when the flag keeps its value, and the workbook is not
  // marked as modified.
  flag = on;
  Notify(TChange::View);
}

void TWorkbook::SetShowSelections(bool on) { SetViewFlag(showSelections_, on); }

void TWorkbook::SetShowEditBar(bool on) { SetViewFlag(showEditBar_, on); }

void TWorkbook::SetShowFormulas(bool on) { SetViewFlag(showFormulas_, on); }

void TWorkbook::SetShowGridLines(bool on) { SetViewFlag(showGridLines_, on); }

void TWorkbook::SetEnableProtection(bool on) {
  // Protection of the current sheet is written through ViewState, so no transaction copy is made
  // and nothing is marked as modified; turning it on keeps any protection already set.
  std::optional<TSheetProtection>& protection = ViewState(current_).Protection;
  if (on && !protection) protection.emplace();
  if (!on) protection.reset();
  Notify(TChange::View);
}

void TWorkbook::SetViewScale(int percent) {
  // Zoom is clamped to 10 to 400 percent.
  viewScale_ = std::clamp(percent, 10, 400);
  Notify(TChange::View);
}

// ------------------------------------------------------------ page breaks

void TWorkbook::AddRowPageBreak(int row) {
  // Rows 1 to kMaxRows - 1 are accepted; the set ignores a break that is already there.
  if (row < 1 || row >= kMaxRows) return;
  MutableCurrent().RowBreaks.insert(row);
  Changed(TChange::Structure);
}

void TWorkbook::AddColPageBreak(int col) {
  if (col < 1 || col >= kMaxCols) return;
  MutableCurrent().ColBreaks.insert(col);
  Changed(TChange::Structure);
}

void TWorkbook::AddPageBreak() {
  // Uses the last range's bottom row and right column; a range reaching the last row or column
  // adds no break on that axis.
  const TRange r = CurrentSheetData().Selection.back();
  if (r.Row2 < kMaxRows) AddRowPageBreak(r.Row2);
  if (r.Col2 < kMaxCols) AddColPageBreak(r.Col2);
}

// Returns the row itself or 0, which never stands for a row since rows count from 1.
int TWorkbook::RowPageBreak(int row) const { return CurrentSheetData().RowBreaks.count(row) ? row : 0; }

int TWorkbook::ColPageBreak(int col) const { return CurrentSheetData().ColBreaks.count(col) ? col : 0; }

void TWorkbook::RemoveRowPageBreak(int row) {
  // A break that is not there is left alone, and nothing is marked as modified.
  if (RowPageBreak(row) == 0) return;
  MutableCurrent().RowBreaks.erase(row);
  Changed(TChange::Structure);
}

void TWorkbook::RemoveColPageBreak(int col) {
  if (ColPageBreak(col) == 0) return;
  MutableCurrent().ColBreaks.erase(col);
  Changed(TChange::Structure);
}

void TWorkbook::RemovePageBreak() {
  // Works at the active cell's row and column.
  RemoveRowPageBreak(Row());
  RemoveColPageBreak(Col());
}

// --------------------------------------------------------------- printing

void TWorkbook::SetPrintAreaFromSelection() {
  const TSheetData& sheet = CurrentSheetData();
  // Takes only the first range of the selection, clipped to the used area.
  const TRange range = ClipToUsed(sheet.Selection.front(), sheet);
  const int id = sheet.Id;
  bool replaced = false;
  for (auto& n : names_) {
    if (n.ScopeId == id && Lowered(n.Name) == "print_area") {
      n.Range = range;
      replaced = true;
    }
  }
  // Stored as a name local to the current sheet, in the spelling DefineScopedName would also
  // match.
  if (!replaced) names_.push_back(TDefinedName{"Print_Area", id, range, id});
  Changed(TChange::Cells);
}

std::optional<TRange> TWorkbook::PrintArea(int sheet) const {
  // An out-of-range sheet number is clamped by SheetData.
  const int id = SheetData(sheet).Id;
  for (const auto& n : names_) {
    if (n.ScopeId == id && Lowered(n.Name) == "print_area") return n.Range;
  }
  return std::nullopt;
}

TPageSetup& TWorkbook::PageSetup() {
  // Marks the workbook as modified as soon as the reference is handed out, even if the caller only
  // reads it.
  SetModified(true);
  return MutableCurrent().Page;
}

void TWorkbook::SetPrintScale(int percent, bool fitToPages, int pagesTall, int pagesWide) {
  TPageSetup& page = MutableCurrent().Page;
  page.ScalePercent = std::clamp(percent, 10, 400);
  page.FitToPages = fitToPages;
  // A negative page count becomes 0.
  page.PagesTall = std::max(0, pagesTall);
  page.PagesWide = std::max(0, pagesWide);
  SetModified(true);
}

void TWorkbook::GetPrintScale(int& percent, bool& fitToPages, int& pagesTall, int& pagesWide) const {
  const TPageSetup& page = CurrentSheetData().Page;
  percent = page.ScalePercent;
  fitToPages = page.FitToPages;
  pagesTall = page.PagesTall;
  pagesWide = page.PagesWide;
}

// ----------------------------------------------------------- transactions

void TWorkbook::TransactionBegin() {
  // Transactions do not nest: beginning a new one commits the open one, whose changes can then no
  // longer be rolled back.
  if (transaction_) TransactionCommit();
  auto t = std::make_unique<TTransaction>();
  // Copies only the pointers; the sheets are shared until Mutable copies them, so beginning costs
  // one step per sheet, not per cell.
  t->Sheets = sheets_;
  t->Names = names_;
  t->Current = current_;
  t->NextSheetId = nextSheetId_;
  transaction_ = std::move(t);
}

// The copies already in sheets_ stay in place; only the snapshot is dropped.
void TWorkbook::TransactionCommit() { transaction_.reset(); }

void TWorkbook::TransactionRollback() {
  if (!transaction_) return;
  // The saved pointers still lead to the untouched originals. View state written to a sheet not
  // yet copied went into those originals and survives; view state written to a copied sheet is
  // lost with the copy.
  sheets_ = std::move(transaction_->Sheets);
  names_ = std::move(transaction_->Names);
  current_ = std::clamp(transaction_->Current, 1, NumSheets());
  transaction_.reset();
  // The clipboard copy is cleared as well.
  clipboard_.reset();
  hasFormulas_ = true;  // not known without a look; the next computation finds out
  recalcNeeded_ = true;
  Notify(TChange::Structure);
  Notify(TChange::CurrentSheet);
  // Changed comes last, so listeners rebuild first and the workbook ends up marked as modified.
  Changed(TChange::Cells);
}

}  // namespace kvx::workbook
