/*
 * Ties a workbook model to a Qt widget that stacks an edit bar row (a name label and a line edit),
 * a sheet canvas and a tab bar of sheets. The book reports each change through a listener, and
 * ModelChanged turns each kind of change into repaints, tab rebuilds, scroll-bar syncs, edit-bar
 * refreshes and signals to the main window. While the canvas holds an open editor, that editor
 * rather than the edit bar owns the entry text, and EndEdit writes it back to the book. Column and
 * row sizes in pixels come from the default font's digit width and from points, at the view scale.
 */
#include "workbook/ui/workbook_view.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kvx {

using workbook::TCellKind;
using workbook::TChange;

namespace {

// The first scrolled line (row or column) that shows line `target` whole:
// `first` moves back to the target when it lies before it, then down until
// the lines from it to the target, with the `fixed` frozen lines, fit into
// `available` pixels. `pixels` gives the size of a line.
template <typename Pixels>
int FirstLineShowing(int target, int first, int fixed, int available, Pixels pixels) {
  if (target < first) first = target;
  int fixedSize = 0;
  // Frozen lines are numbered 1 to fixed and always take their room before the scrolled ones.
  for (int i = 1; i <= fixed; ++i) fixedSize += pixels(i);
  while (first < target) {
    int size = fixedSize;
    // The sum stops as soon as it passes the limit, so a long run from a far-back first is not
    // measured in full.
    for (int i = first; i <= target && size <= available; ++i) size += pixels(i);
    if (size <= available) break;
    ++first;
  }
  return first;
}

}  // namespace

TWorkbookView::TWorkbookView(workbook::TWorkbook& book, QWidget* parent) : QWidget(parent), book_(book) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  editBarRow_ = new QWidget(this);
  auto* barLayout = new QHBoxLayout(editBarRow_);
  barLayout->setContentsMargins(2, 2, 2, 2);
  nameBox_ = new QLabel(editBarRow_);
  nameBox_->setMinimumWidth(90);
  nameBox_->setFrameShape(QFrame::StyledPanel);
  editBar_ = new QLineEdit(editBarRow_);
  barLayout->addWidget(nameBox_);
  barLayout->addWidget(editBar_, 1);
  layout->addWidget(editBarRow_);

  canvas_ = new TSheetCanvas(*this, book_);
  layout->addWidget(canvas_, 1);

  tabs_ = new QTabBar(this);
  tabs_->setShape(QTabBar::RoundedSouth);
  tabs_->setExpanding(false);
  tabs_->setDrawBase(false);
  layout->addWidget(tabs_);

  // Tab indexes start at 0 and sheets at 1. The flag skips the signals that RebuildTabs fires
  // while it adds tabs or sets the index, and a pending edit is committed before the sheet
  // changes.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
    if (rebuildingTabs_ || index < 0) return;
    EndEdit(true);
    book_.SetSheet(index + 1);
  });
  connect(editBar_, &QLineEdit::returnPressed, this, [this] { CommitEditBar(); });
  // Typing in the edit bar is mirrored into the in-cell editor while one is open.
  connect(editBar_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (canvas_->Editor() != nullptr) canvas_->Editor()->setText(text);
  });

  {
    // digitPixels_ becomes the widest digit of the default font, rounded up (6.4 gives 7). Below 3
    // px it keeps its previous value.
    QFont standard(QString::fromStdString(workbook::TCellFont{}.Face));
    standard.setPointSizeF(workbook::TCellFont{}.Size);
    const QFontMetricsF metrics(standard);
    double widest = 0.0;
    for (char digit = '0'; digit <= '9'; ++digit) widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    if (widest >= 3.0) digitPixels_ = std::ceil(widest);
  }
  // Auto-fit measures texts with the real fonts, in digits of the default
  // font; paper gives a digit the points the screen gives it.
  const double digit = digitPixels_;
  // The measurer gives widths in digits. The second value is the points of one digit: 7 px at 96
  // dpi gives 5.25. max guards against a zero dpi.
  book_.SetTextMeasurer(
      [digit](const std::string& text, const workbook::TCellFont& font) {
        QFont qfont(QString::fromStdString(font.Face));
        qfont.setPointSizeF(font.Size);
        qfont.setBold(font.Bold);
        qfont.setItalic(font.Italic);
        const QFontMetricsF metrics(qfont);
        return metrics.horizontalAdvance(QString::fromStdString(text)) / digit;
      },
      digit * 72.0 / std::max(1, logicalDpiX()));
  setFocusProxy(canvas_);
  // The handle is kept so the destructor can remove this listener.
  listener_ = book_.AddListener([this](TChange change) { ModelChanged(change); });
  RebuildTabs();
  UpdateEditBar();
  editBarRow_->setVisible(book_.ShowEditBar());
}

TWorkbookView::~TWorkbookView() {
  book_.RemoveListener(listener_);
  book_.SetTextMeasurer({});
}

void TWorkbookView::ModelChanged(TChange change) {
  switch (change) {
    case TChange::Cells:
      canvas_->viewport()->update();
      // Cell changes may come many at a time, so the edit bar is refreshed once, on the next
      // event-loop turn.
      QueueEditBarUpdate();
      break;
    case TChange::Structure:
      // Structure and view changes can alter fonts or the scale, so cached fonts are dropped.
      canvas_->ClearFontCache();
      RebuildTabs();
      canvas_->SyncScrollBars();
      canvas_->viewport()->update();
      UpdateEditBar();
      break;
    case TChange::Selection:
      canvas_->viewport()->update();
      UpdateEditBar();
      emit OnSelChange();
      break;
    case TChange::CurrentSheet:
      // Here a pending edit is dropped. A tab click has already committed it before changing the
      // sheet.
      EndEdit(false);
      RebuildTabs();
      canvas_->SyncScrollBars();
      canvas_->viewport()->update();
      UpdateEditBar();
      emit OnSelChange();
      // The protection is the sheet's own: its menu item follows the sheet.
      emit OnTopLeftChanged();
      break;
    case TChange::View:
      canvas_->ClearFontCache();
      editBarRow_->setVisible(book_.ShowEditBar());
      canvas_->SyncScrollBars();
      canvas_->viewport()->update();
      emit OnTopLeftChanged();
      break;
    case TChange::Modified:
      emit OnModified();
      break;
    case TChange::EditRequested:
      StartEdit();
      break;
    case TChange::ShowTab:
      RebuildTabs();
      break;
  }
}

void TWorkbookView::RebuildTabs() {
  rebuildingTabs_ = true;
  while (tabs_->count() > book_.NumSheets()) tabs_->removeTab(tabs_->count() - 1);
  for (int s = 1; s <= book_.NumSheets(); ++s) {
    const QString name = QString::fromStdString(book_.SheetName(s));
    if (s > tabs_->count()) {
      tabs_->addTab(name);
    } else if (tabs_->tabText(s - 1) != name) {
      tabs_->setTabText(s - 1, name);
    }
  }
  tabs_->setCurrentIndex(book_.Sheet() - 1);
  rebuildingTabs_ = false;
}

void TWorkbookView::QueueEditBarUpdate() {
  // The flag folds repeated requests into one queued update until that update runs.
  if (editBarQueued_) return;
  editBarQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    editBarQueued_ = false;
    UpdateEditBar();
  });
}

void TWorkbookView::UpdateEditBar() {
  // A single-cell selection shows the active cell's name. Anything else shows the whole selection
  // text.
  const QString where = QString::fromStdString(book_.SelectionCount() == 1 && book_.SelectionRange(0).IsSingleCell()
                                                   ? workbook::CellName(book_.Row(), book_.Col())
                                                   : book_.Selection());
  nameBox_->setText(where);
  if (canvas_->Editor() != nullptr) return;  // the editor owns the text now
  // On a protected sheet, a formula in a hidden cell is kept out of the edit bar.
  const bool hideFormula = book_.EnableProtection() && book_.Protection().Hidden &&
                           book_.CellKind(book_.Row(), book_.Col()) == TCellKind::Formula;
  editBar_->setText(hideFormula ? QString() : QString::fromStdString(book_.Entry(book_.Row(), book_.Col())));
}

void TWorkbookView::CommitEditBar() {
  if (canvas_->Editor() != nullptr) {
    EndEdit(true);
  } else if (!(book_.EnableProtection() && book_.Protection().Locked)) {
    book_.CommitEntry(book_.Row(), book_.Col(), editBar_->text().toStdString());
  }
  canvas_->setFocus();
}

void TWorkbookView::StartEdit(const QString& initial, bool replace) {
  if (canvas_->Editor() != nullptr) return;
  if (book_.EnableProtection() && book_.Protection().Locked) {
    QApplication::beep();
    return;
  }
  // The cell is scrolled into view first so the editor opens over a visible cell. With replace,
  // the given text replaces the entry instead of loading the stored one.
  ShowActiveCell();
  canvas_->StartEditor(replace ? initial : QString::fromStdString(book_.Entry(book_.Row(), book_.Col())));
}

bool TWorkbookView::IsEditing() const { return canvas_->Editor() != nullptr; }

void TWorkbookView::EndEdit(bool commit) {
  QLineEdit* editor = canvas_->Editor();
  if (editor == nullptr) return;
  // Text and cell are read before StopEditor, so the commit uses the values of the editor being
  // closed.
  const std::string text = editor->text().toStdString();
  const int row = canvas_->EditRow();
  const int col = canvas_->EditCol();
  canvas_->StopEditor();
  if (commit) book_.CommitEntry(row, col, text);
  UpdateEditBar();
}

void TWorkbookView::ShowActiveCell() {
  const workbook::TSheetData& sheet = book_.CurrentSheetData();
  int top = sheet.TopRow;
  int left = sheet.LeftCol;
  const int row = book_.Row();
  const int col = book_.Col();
  if (row > sheet.FixedRows) {
    // The room left excludes the header strip, which is measured as cell (0,0).
    const int available = canvas_->viewport()->height() - canvas_->CellRect(0, 0).height();
    top = FirstLineShowing(row, top, sheet.FixedRows, available, [this](int r) { return RowPixels(r); });
  }
  if (col > sheet.FixedCols) {
    const int available = canvas_->viewport()->width() - canvas_->CellRect(0, 0).width();
    left = FirstLineShowing(col, left, sheet.FixedCols, available, [this](int c) { return ColumnPixels(c); });
  }
  // The top-left is clamped so it never falls inside the frozen rows or columns.
  book_.SetTopLeft(std::max(top, sheet.FixedRows + 1), std::max(left, sheet.FixedCols + 1));
}

void TWorkbookView::Copy() {
  book_.EditCopy();
  QApplication::clipboard()->setText(QString::fromStdString(book_.ClipboardText()));
}

void TWorkbookView::Cut() {
  // The copied text goes to the system clipboard before EditCut clears the cells.
  book_.EditCopy();
  QApplication::clipboard()->setText(QString::fromStdString(book_.ClipboardText()));
  book_.EditCut();
}

void TWorkbookView::Paste() {
  const QString text = QApplication::clipboard()->text();
  // When the system clipboard still holds the text the book put there, the book's own paste is
  // used. Otherwise the text came from elsewhere and is pasted as plain text.
  if (book_.HasClipboard() && text == QString::fromStdString(book_.ClipboardText())) {
    book_.EditPaste();
  } else if (!text.isEmpty()) {
    book_.PasteText(text.toStdString());
  }
}

int TWorkbookView::ColumnPixels(int col) const {
  if (book_.ColHidden(col)) return 0;
  const double width = book_.ColWidth(col);
  if (width <= 0) return 0;
  // Width in digits plus 5 px padding, at the view scale: 8.43 digits of 7 px gives 59.01 + 5,
  // which rounds to 64 px at 100%.
  return static_cast<int>(std::lround((width * digitPixels_ + 5.0) * book_.ViewScale() / 100.0));
}

int TWorkbookView::RowPixels(int row) const {
  if (book_.RowHidden(row)) return 0;
  // Heights are in points at 96/72 pixels per point: 15 pt at 100% gives 20 px.
  return static_cast<int>(std::lround(book_.RowHeight(row) * 96.0 / 72.0 * book_.ViewScale() / 100.0));
}

}  // namespace kvx
