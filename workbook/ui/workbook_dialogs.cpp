/*
 * Offers Qt dialogs that edit the current cells' font, number format, borders and fill pattern,
 * the book's names and the page setup, and prints or exports the current sheet. Each formatting
 * dialog fills its controls from the book and writes back only on OK, returning false on cancel.
 * The name dialog writes each Add or Delete at once and always returns true. Printing sets up a
 * QPrinter from the page setup, and PrintSheet takes page ranges from PrintLayout. PaintSheetPage
 * then draws each page in points: header and footer, headings, grid, then the fills, texts and
 * borders.
 */
#include "workbook/ui/workbook_dialogs.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/qt/dialog_buttons.h"
#include "platform/qt/language_text.h"
#include "workbook/formula_engine.h"
#include "workbook/ui/cell_painting.h"

namespace kvx {

using workbook::TRange;

namespace {

// Colours are stored as 0xRRGGBB. This function and FromColor are inverses, and alpha is dropped
// on both ways.
QColor ToColor(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
std::uint32_t FromColor(const QColor& c) {
  return (static_cast<std::uint32_t>(c.red()) << 16) | (static_cast<std::uint32_t>(c.green()) << 8) | c.blue();
}

// A push button that shows and picks a colour.
class ColorButton : public QPushButton {
 public:
  // Holds the picked colour in rgb_ and shows it as a swatch icon. A cancelled colour dialog
  // returns an invalid colour, which leaves rgb_ and the swatch unchanged.
  ColorButton(std::uint32_t rgb, QWidget* parent) : QPushButton(parent), rgb_(rgb) {
    Paint();
    connect(this, &QPushButton::clicked, this, [this] {
      const QColor chosen = QColorDialog::getColor(ToColor(rgb_), this);
      if (chosen.isValid()) {
        rgb_ = FromColor(chosen);
        Paint();
      }
    });
  }
  std::uint32_t Rgb() const { return rgb_; }

 private:
  void Paint() {
    QPixmap swatch(32, 14);
    swatch.fill(ToColor(rgb_));
    setIcon(QIcon(swatch));
  }
  std::uint32_t rgb_;
};

// The button box is parented to the dialog, which owns it. Its accepted and rejected signals end
// the dialog's exec() with the matching result.
QDialogButtonBox* OkCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText("OK");
  buttons->button(QDialogButtonBox::Cancel)->setText(Tr("Abbrechen", "Cancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

// The list index is the border style number, 0 to 7. It is the same numbering that DrawBorder and
// PaintPageBorders use, so a combo's current index can be stored directly as a style.
QStringList BorderStyleNames() {
  return {Tr("Keine", "None"),       Tr("Dünn", "Thin"),  Tr("Mittel", "Medium"),  Tr("Gestrichelt", "Dashed"),
          Tr("Gepunktet", "Dotted"), Tr("Dick", "Thick"), Tr("Doppelt", "Double"), Tr("Haarlinie", "Hair")};
}

}  // namespace

// Seeds a QFont from the current cell font and stores the chosen one. A font without a point size,
// whose pointSizeF() is −1, keeps the old size.
bool ShowCellFontDialog(QWidget* parent, workbook::TWorkbook& book) {
  const workbook::TCellFont current = book.Font();
  QFont font(QString::fromStdString(current.Face));
  font.setPointSizeF(current.Size);
  font.setBold(current.Bold);
  font.setItalic(current.Italic);
  font.setUnderline(current.Underline);
  font.setStrikeOut(current.Strikeout);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent, Tr("Schriftart", "Font"));
  if (!ok) return false;
  workbook::TCellFont next = current;
  next.Face = chosen.family().toStdString();
  next.Size = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : current.Size;
  next.Bold = chosen.bold();
  next.Italic = chosen.italic();
  next.Underline = chosen.underline();
  next.Strikeout = chosen.strikeOut();
  book.SetFont(next);
  return true;
}

bool ShowNumberFormatDialog(QWidget* parent, workbook::TWorkbook& book) {
  // Shows a list of standard formats in the book's locale form. Picking one or typing a format
  // updates a live sample of the active cell's value, formatted with the canonical form of the
  // edit text. OK stores the edit text as typed.
  const workbook::TFormatLocale locale = book.Locale();
  QDialog dialog(parent);
  dialog.setWindowTitle(Tr("Zahlenformat", "Number format"));
  SetHelpSection(&dialog, "menu-format");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  const char* codes[] = {
      "General",    "0",        "0.00",  "#,##0",    "#,##0.00",         "0%",        "0.00%", "0.00E+00",
      "dd.mm.yyyy", "dd.mm.yy", "hh:mm", "hh:mm:ss", "dd.mm.yyyy hh:mm", "[h]:mm:ss", "@"};
  for (const char* code : codes) list->addItem(QString::fromStdString(workbook::LocalFormat(code, locale)));
  auto* edit = new QLineEdit(QString::fromStdString(book.NumberFormat()), &dialog);
  // An empty format is shown as "General", so the list can match it.
  if (edit->text().isEmpty()) edit->setText("General");
  auto* preview = new QLabel(&dialog);
  const double value = book.Number(book.Row(), book.Col());
  auto update = [&] {
    const std::string canonical = workbook::CanonicalFormat(edit->text().toStdString(), locale);
    preview->setText(Tr("Beispiel: ", "Sample: ") +
                     QString::fromStdString(workbook::FormatNumber(value, canonical, locale)));
  };
  // The list takes over the format only when the user moves in it: the
  // first current item it gets on showing (with no previous item) must not
  // overwrite the cell's format.
  const auto matching = list->findItems(edit->text(), Qt::MatchExactly);
  // Preselecting the current format happens before the handlers are connected, so it writes
  // nothing back to the edit.
  if (!matching.isEmpty()) list->setCurrentItem(matching.front());
  QObject::connect(list, &QListWidget::currentItemChanged, &dialog,
                   [&](QListWidgetItem* current, QListWidgetItem* previous) {
                     if (current == nullptr || previous == nullptr) return;
                     edit->setText(current->text());
                     update();
                   });
  // Clicking the item that is already current does not change the current item, so this handler
  // covers that case as well.
  QObject::connect(list, &QListWidget::itemClicked, &dialog, [&](QListWidgetItem* item) {
    edit->setText(item->text());
    update();
  });
  // Typing only refreshes the sample; the text is stored on OK.
  QObject::connect(edit, &QLineEdit::textChanged, &dialog, [&](const QString&) { update(); });
  update();
  layout->addWidget(list);
  layout->addWidget(new QLabel(Tr("&Format:", "&Format:"), &dialog));
  layout->addWidget(edit);
  layout->addWidget(preview);
  layout->addWidget(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  book.SetNumberFormat(edit->text().toStdString());
  return true;
}

// Each side gets its own style combo, but all four sides get the one colour picked, which starts
// from the current bottom border's colour. The outline combo starts at None and applies only when
// changed. It is set after the four sides.
bool ShowBorderDialog(QWidget* parent, workbook::TWorkbook& book) {
  const workbook::TBorders current = book.Borders();
  QDialog dialog(parent);
  dialog.setWindowTitle(Tr("Rahmen", "Border"));
  SetHelpSection(&dialog, "menu-format");
  auto* form = new QFormLayout(&dialog);
  auto makeCombo = [&](int style) {
    auto* combo = new QComboBox(&dialog);
    combo->addItems(BorderStyleNames());
    // Clamping keeps a stored style outside 0–7 from selecting an index that does not exist.
    combo->setCurrentIndex(std::clamp(style, 0, 7));
    return combo;
  };
  auto* outline = makeCombo(0);
  auto* left = makeCombo(current.Left.Style);
  auto* right = makeCombo(current.Right.Style);
  auto* top = makeCombo(current.Top.Style);
  auto* bottom = makeCombo(current.Bottom.Style);
  auto* color = new ColorButton(current.Bottom.Color, &dialog);
  form->addRow(Tr("&Umriss:", "&Outline:"), outline);
  form->addRow(Tr("&Links:", "&Left:"), left);
  form->addRow(Tr("&Rechts:", "&Right:"), right);
  form->addRow(Tr("&Oben:", "&Top:"), top);
  form->addRow(Tr("U&nten:", "&Bottom:"), bottom);
  form->addRow(Tr("&Farbe:", "&Colour:"), color);
  form->addRow(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  const std::uint32_t rgb = color->Rgb();
  workbook::TBorders borders;
  borders.Left = {left->currentIndex(), rgb};
  borders.Right = {right->currentIndex(), rgb};
  borders.Top = {top->currentIndex(), rgb};
  borders.Bottom = {bottom->currentIndex(), rgb};
  book.SetBorders(borders);
  if (outline->currentIndex() != 0) book.SetOutlineBorder(workbook::TBorderLine{outline->currentIndex(), rgb});
  return true;
}

// The combo has 19 entries, so its index equals the pattern number 0–18. Stored values outside
// that range are clamped.
bool ShowPatternDialog(QWidget* parent, workbook::TWorkbook& book) {
  const workbook::TPattern current = book.Pattern();
  QDialog dialog(parent);
  dialog.setWindowTitle(Tr("Muster", "Pattern"));
  SetHelpSection(&dialog, "menu-format");
  auto* form = new QFormLayout(&dialog);
  auto* pattern = new QComboBox(&dialog);
  pattern->addItem(Tr("Kein", "None"));
  pattern->addItem(Tr("Voll", "Solid"));
  for (int i = 2; i <= 18; ++i) pattern->addItem(Tr("Muster ", "Pattern ") + QString::number(i));
  pattern->setCurrentIndex(std::clamp(current.Pattern, 0, 18));
  auto* foreground = new ColorButton(current.Foreground, &dialog);
  auto* background = new ColorButton(current.Background, &dialog);
  form->addRow(Tr("&Muster:", "&Pattern:"), pattern);
  form->addRow(Tr("&Vordergrund:", "&Foreground:"), foreground);
  form->addRow(Tr("&Hintergrund:", "&Background:"), background);
  form->addRow(OkCancel(dialog));
  if (dialog.exec() != QDialog::Accepted) return false;
  book.SetPattern(workbook::TPattern{pattern->currentIndex(), foreground->Rgb(), background->Rgb()});
  return true;
}

// Lists the names reachable from the current sheet and prefills the reference with the first
// selection range of the current sheet. Add and Delete change the book immediately, and the list
// is refilled after each change.
bool ShowDefineNameDialog(QWidget* parent, workbook::TWorkbook& book) {
  QDialog dialog(parent);
  dialog.setWindowTitle(Tr("Namen festlegen", "Define name"));
  SetHelpSection(&dialog, "menu-insert");
  auto* layout = new QVBoxLayout(&dialog);
  auto* name = new QLineEdit(&dialog);
  auto* reference = new QLineEdit(&dialog);
  auto* names = new QListWidget(&dialog);
  auto refill = [&] {
    names->clear();
    // The names the current sheet's formulas mean (its print area apart).
    for (const auto& n : book.Names()) {
      const auto meant = book.FindName(n.Name);
      // Only names whose lookup from here resolves to the same scope are listed. A sheet name that
      // shadows a global one of the same name hides the global one. Print_Area is left out in any
      // letter case.
      if (meant && meant->ScopeId == n.ScopeId && AsciiLower(n.Name) != "print_area") {
        names->addItem(QString::fromStdString(n.Name));
      }
    }
  };
  refill();
  // The default reference is the quoted sheet name, '!' and the first selection range, as
  // formatted by RangeName with its flag set.
  const workbook::TRange selection = book.SelectionRange(0);
  reference->setText(QString::fromStdString(workbook::QuoteSheetName(book.SheetName(book.Sheet())) + "!" +
                                            workbook::RangeName(selection, true)));
  QObject::connect(names, &QListWidget::currentTextChanged, &dialog, [&](const QString& text) {
    name->setText(text);
    if (const auto found = book.FindName(text.toStdString())) {
      reference->setText(QString::fromStdString(book.NameReference(*found)));
    }
  });
  auto* add = new QPushButton(Tr("&Hinzufügen", "&Add"), &dialog);
  auto* remove = new QPushButton(Tr("&Löschen", "&Delete"), &dialog);
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
    // An invalid name or reference shows a warning and leaves the list as it was.
    if (!book.DefineName(name->text().toStdString(), reference->text().toStdString())) {
      ShowMessage("Der Name oder der Bezug ist ungültig.", "The name or the reference is not valid.",
                  MessageIcon::Warning, MessageButtons::Ok, ByLanguage("Namen festlegen", "Define name"));
      return;
    }
    refill();
  });
  QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
    book.DeleteName(name->text().toStdString());
    refill();
  });
  auto* form = new QFormLayout;
  form->addRow(Tr("&Name:", "&Name:"), name);
  form->addRow(Tr("&Bezug:", "&Refers to:"), reference);
  layout->addLayout(form);
  layout->addWidget(names);
  auto* row = new QHBoxLayout;
  row->addWidget(add);
  row->addWidget(remove);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->button(QDialogButtonBox::Close)->setText(Tr("&Schließen", "&Close"));
  // The Close button's rejected signal is routed to accept(), though the result is not used.
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
  return true;
}

namespace {

void ApplyPageSetupToPrinter(const workbook::TWorkbook& book, QPrinter& printer) {
  const workbook::TPageSetup& page = book.PageSetup();
  // Paper size 1 selects Letter and any other value selects A4. With full-page mode, painter
  // coordinates start at the paper's corner, and PaintSheetPage adds the margins itself.
  printer.setPageSize(page.PaperSize == 1 ? QPageSize(QPageSize::Letter) : QPageSize(QPageSize::A4));
  printer.setPageOrientation(page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer.setFullPage(true);
}

}  // namespace

// Opens the platform page-setup dialog on a printer preset from the book. On OK it writes back
// only the paper size and the orientation. Letter is stored as 1 and every other size as 9.
bool ShowPrinterSetupDialog(QWidget* parent, workbook::TWorkbook& book) {
  QPrinter printer;
  ApplyPageSetupToPrinter(book, printer);
  QPageSetupDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  workbook::TPageSetup& page = book.PageSetup();
  const QPageSize size = printer.pageLayout().pageSize();
  page.PaperSize = size.id() == QPageSize::Letter ? 1 : 9;
  page.Landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  return true;
}

// Splits a header or footer code into its left, centre and right parts and expands the &-fields.
// Text before any &L, &C or &R goes to the centre, and field letters are case-insensitive. An
// unknown code is kept as written, and a lone trailing '&' is kept. For example, "&LPage &P of
// &N&R&A" on page 2 of 5 of sheet S gives left "Page 2 of 5", right "S" and an empty centre.
void HeaderFooterParts(const QString& code, int page, int pages, const QString& fileName, const QString& sheetName,
                       QString& left, QString& centre, QString& right) {
  left.clear();
  right.clear();
  centre.clear();
  QString* part = &centre;
  for (int i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c != '&' || i + 1 >= code.size()) {
      *part += c;
      continue;
    }
    // The index is advanced here, so the field letter is consumed and not copied by the next pass.
    const char field = AsciiUpper(code[++i].toLatin1());
    if (field == 'L')
      part = &left;
    else if (field == 'C')
      part = &centre;
    else if (field == 'R')
      part = &right;
    else if (field == 'P')
      *part += QString::number(page);
    else if (field == 'N')
      *part += QString::number(pages);
    else if (field == 'D')
      *part += QDate::currentDate().toString("dd.MM.yyyy");
    else if (field == 'T')
      *part += QTime::currentTime().toString("hh:mm");
    else if (field == 'F')
      *part += fileName;
    else if (field == 'A')
      *part += sheetName;
    else if (field == '&')
      *part += '&';
    else
      *part += QString('&') + code[i];
  }
}

namespace {
// A font of the given size in points for a painter whose coordinates are
// points: Qt sizes a point-sized font by the device's resolution, which the
// painter's scaling from points to device units would apply a second time.
QFont PointFont(const QPaintDevice* device, const QString& face, double points) {
  // On a 1200-dpi printer, 10 points become 0.6 "points". Qt turns these into 0.6 × 1200 / 72 = 10
  // device pixels, and the painter's scale by 1200 / 72 brings that back to 10 points. Without a
  // device, 72 dpi leaves the size unchanged.
  QFont font(face);
  const int dpi = device != nullptr ? device->logicalDpiY() : 72;
  font.setPointSizeF(points * 72.0 / std::max(1, dpi));
  return font;
}

// The font of a cell's text on paper at the print scale.
QFont CellPageFont(const QPaintDevice* device, const workbook::TCellFont& cellFont, double scale) {
  // The cell's size is multiplied by the print scale and kept at 1 point or more, so a tiny scale
  // still gives a usable font.
  QFont font = PointFont(device, QString::fromStdString(cellFont.Face), std::max(1.0, cellFont.Size * scale));
  font.setBold(cellFont.Bold);
  font.setItalic(cellFont.Italic);
  font.setUnderline(cellFont.Underline);
  font.setStrikeOut(cellFont.Strikeout);
  return font;
}

// The width in points of a text in a cell's font on paper at the print scale.
double PrintedTextWidth(const QPaintDevice* device, const std::string& text, const workbook::TCellFont& font,
                        double scale) {
  // Measured with the font on the device itself, so the widths match what PaintPageText draws on
  // the same printer.
  return QFontMetricsF(CellPageFont(device, font, scale), device).horizontalAdvance(QString::fromStdString(text));
}

// A column of a printed page: its number, left edge and width in points.
struct PageColumn {
  int Col;
  double Left;
  double Width;
};

// The cells of a printed page: the rows of `Cells` from `Top` down, the
// columns as listed, in points.
struct TPagePaint {
  // Holds references to the painter, the book and the column list, so it must not outlive
  // PaintSheetPage's locals. CharacterPoints feeds ColumnPoints for columns off the page, and
  // NoColor forces black texts and borders and skips fills.
  QPainter& Painter;
  const workbook::TWorkbook& Book;
  int Sheet;
  TRange Cells;
  const std::vector<PageColumn>& Columns;
  double Top;
  double Scale;
  double CharacterPoints;
  bool NoColor;
};

// Calls `act` on every shown row of the page with its top and height.
void ForEachPageRow(const TPagePaint& page, const std::function<void(int row, double y, double h)>& act) {
  const workbook::TSheetData& data = page.Book.SheetData(page.Sheet);
  double y = page.Top;
  for (int r = page.Cells.Row1; r <= page.Cells.Row2; ++r) {
    // Hidden rows, with zero height, are skipped without advancing y. This matches the heading and
    // grid loops, so all layers line up.
    const double h = workbook::RowPoints(data, r) * page.Scale;
    if (h <= 0) continue;
    act(r, y, h);
    y += h;
  }
}

void PaintPageFills(const TPagePaint& page) {
  if (page.NoColor) return;
  const workbook::TSheetData& data = page.Book.SheetData(page.Sheet);
  ForEachPageRow(page, [&](int r, double y, double h) {
    for (const PageColumn& column : page.Columns) {
      const workbook::TCell* cell = data.CellAt(r, column.Col);
      if (cell == nullptr) continue;
      const workbook::TPattern& pattern = page.Book.Style(cell->Style).Pattern;
      // Only solid fills (pattern 1) are painted on paper, and other pattern numbers leave the
      // cell unfilled.
      if (pattern.Pattern == 1)
        page.Painter.fillRect(QRectF(column.Left, y, column.Width, h), ToColor(pattern.Foreground));
    }
  });
}

// The width in points of the text of cell (row, col) on the page.
double PageTextWidth(const TPagePaint& page, int row, int col) {
  // Reads the text and style through the sheet-indexed accessors, so it works for columns off the
  // page, where no PageColumn exists.
  return PrintedTextWidth(page.Painter.device(), page.Book.TextOn(page.Sheet, row, col),
                          page.Book.StyleAt(page.Sheet, row, col).Font, page.Scale);
}

// The text of cell (row, col) with its left edge at `left`.
void PaintPageText(const TPagePaint& page, const TPaintedRow& painted, int col, double left) {
  const workbook::TCell* cell = page.Book.SheetData(page.Sheet).CellAt(painted.Row, col);
  if (cell == nullptr || cell->Kind == workbook::TCellKind::Empty) return;
  const workbook::TCellStyle& style = page.Book.Style(cell->Style);
  QPainter& painter = page.Painter;
  const QFont font = CellPageFont(painter.device(), style.Font, page.Scale);
  painter.setFont(font);
  painter.setPen(page.NoColor ? Qt::black : ToColor(style.Font.Color));
  const bool numeric = cell->Kind == workbook::TCellKind::Number ||
                       (cell->Kind == workbook::TCellKind::Formula && cell->Result == workbook::TFormulaResult::Number);
  TCellTextInput input;
  input.Text = QString::fromStdString(page.Book.TextOn(page.Sheet, painted.Row, col));
  // On paper, numbers go right and everything else left. No fitting callback is set, so a wide
  // number is not shortened or replaced by '#'.
  input.General = numeric ? Qt::AlignRight : Qt::AlignLeft;
  DrawCellText(painter, LayOutCellText(painted, col, left, input, QFontMetricsF(font, painter.device())));
}

// The texts of the page, as the screen lays them out, each cut at the
// page's edges; a text that runs on or is centred across cells from a
// column of another page goes on over this page's cells.
void PaintPageTexts(const TPagePaint& page) {
  // A page whose columns are all hidden has no text to paint.
  if (page.Columns.empty()) return;
  const workbook::TSheetData& data = page.Book.SheetData(page.Sheet);
  const PageColumn& first = page.Columns.front();
  const PageColumn& last = page.Columns.back();
  const double scale = page.Scale;
  const double character = page.CharacterPoints;
  ForEachPageRow(page, [&](int r, double y, double h) {
    // The pane runs from the first column's left edge to the last column's right edge, so texts
    // are cut at the page's edges. Column widths come from the sheet for any column, including
    // those on other pages.
    const TPaintedRow painted{
        page.Book,
        page.Sheet,
        r,
        [&data, scale, character](int c) { return workbook::ColumnPoints(data, c, character) * scale; },
        y,
        h,
        workbook::kCellPaddingPoints * scale,
        first.Left,
        last.Left + last.Width};
    // Finds a cell beyond this page's edge whose text reaches in. Its left edge comes from walking
    // the column widths, as on the screen, but with no frozen-pane check. For a source two columns
    // left of the first column with widths 40 and 50, left = first.Left − 90.
    const auto fromBeyond = [&](const PageColumn& edge, int direction) {
      const std::optional<int> from =
          workbook::TextReaching(page.Book, page.Sheet, r, edge.Col, direction, TextRoom(painted),
                                 [&page, r](int c) { return PageTextWidth(page, r, c); });
      if (!from) return;
      double left = edge.Left;
      for (int c = *from; c < edge.Col; ++c) left -= painted.ColumnWidth(c);
      for (int c = edge.Col; c < *from; ++c) left += painted.ColumnWidth(c);
      PaintPageText(page, painted, *from, left);
    };
    fromBeyond(first, -1);
    for (const PageColumn& column : page.Columns) PaintPageText(page, painted, column.Col, column.Left);
    fromBeyond(last, 1);
  });
}

void PaintPageBorders(const TPagePaint& page) {
  const workbook::TSheetData& data = page.Book.SheetData(page.Sheet);
  QPainter& painter = page.Painter;
  auto line = [&](const workbook::TBorderLine& border, QPointF a, QPointF b) {
    if (border.Style == 0) return;
    QPen pen(page.NoColor ? Qt::black : ToColor(border.Color));
    // Pen widths are in points: 1.0 for medium, 1.5 for thick and 0.5 for all else. Style 6 is
    // drawn here as a single thin solid line.
    pen.setWidthF(border.Style == 2 ? 1.0 : (border.Style == 5 ? 1.5 : 0.5));
    if (border.Style == 3) pen.setStyle(Qt::DashLine);
    if (border.Style == 4 || border.Style == 7) pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.drawLine(a, b);
  };
  ForEachPageRow(page, [&](int r, double y, double h) {
    for (const PageColumn& column : page.Columns) {
      const workbook::TCell* cell = data.CellAt(r, column.Col);
      if (cell == nullptr) continue;
      const workbook::TBorders& borders = page.Book.Style(cell->Style).Borders;
      const QRectF rect(column.Left, y, column.Width, h);
      line(borders.Top, rect.topLeft(), rect.topRight());
      line(borders.Bottom, rect.bottomLeft(), rect.bottomRight());
      line(borders.Left, rect.topLeft(), rect.bottomLeft());
      line(borders.Right, rect.topRight(), rect.bottomRight());
    }
  });
}
}  // namespace

void PaintSheetPage(QPainter& painter, const workbook::TWorkbook& book, int sheet, const workbook::TPageLayout& layout,
                    int page, double dotsPerPoint, double paperWidth, double paperHeight) {
  // A page index outside the layout paints nothing.
  if (page < 0 || page >= static_cast<int>(layout.Pages.size())) return;
  const workbook::TSheetData& data = book.SheetData(sheet);
  const workbook::TPageSetup& setup = data.Page;
  const TRange cells = layout.Pages[page];
  const double scale = layout.Scale;
  const double headingWidth = setup.RowHeading ? 30.0 : 0.0;
  const double headingHeight = setup.ColHeading ? 14.0 : 0.0;
  double width = headingWidth;
  double height = headingHeight;
  // The page's size in points sums all columns and rows of the range, hidden ones adding 0, plus
  // 30 and 14 points for the headings when they are shown.
  for (int c = cells.Col1; c <= cells.Col2; ++c)
    width += workbook::ColumnPoints(data, c, layout.CharacterPoints) * scale;
  for (int r = cells.Row1; r <= cells.Row2; ++r) height += workbook::RowPoints(data, r) * scale;
  // Margins are in inches and are turned into points by multiplying by 72.
  double x0 = setup.LeftMargin * 72.0;
  double y0 = setup.TopMargin * 72.0;
  // Centring adds half the free space, never a negative amount. For a printable width of 500, a
  // heading of 30 and cells 400 wide: (500 + 30 − 400) / 2 = 65 points.
  if (setup.HCenter) x0 += std::max(0.0, (layout.PrintableWidth + headingWidth - width) / 2.0);
  if (setup.VCenter) y0 += std::max(0.0, (layout.PrintableHeight + headingHeight - height) / 2.0);

  // save() and restore() keep the caller's painter transform and state untouched by the scaling
  // and pens set here.
  painter.save();
  painter.scale(dotsPerPoint, dotsPerPoint);  // from here on, points
  const QString sheetName = QString::fromStdString(data.Name);
  const QString fileName = QString::fromStdString(book.FileName());
  const int pages = static_cast<int>(layout.Pages.size());
  auto headerFooter = [&](const std::string& code, double y) {
    if (code.empty()) return;
    QString left, centre, right;
    HeaderFooterParts(QString::fromStdString(code), page + 1, pages, fileName, sheetName, left, centre, right);
    painter.setFont(PointFont(painter.device(), QStringLiteral("Arial"), 9.0));
    painter.setPen(Qt::black);
    const QRectF line(setup.LeftMargin * 72.0, y, paperWidth - (setup.LeftMargin + setup.RightMargin) * 72.0, 12.0);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, left);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, centre);
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, right);
  };
  // The 12-point line is centred on the middle of the top margin. A 1-inch margin puts it at 72 /
  // 2 − 6 = 30, running from 30 to 42. The footer mirrors this from the paper's bottom edge.
  headerFooter(setup.Header, setup.TopMargin * 72.0 / 2.0 - 6.0);
  headerFooter(setup.Footer, paperHeight - setup.BottomMargin * 72.0 / 2.0 - 6.0);

  // Heading text is 8 points times the print scale, and never below 2 points.
  const QFont headingFont = PointFont(painter.device(), QStringLiteral("Arial"), std::max(2.0, 8.0 * scale));
  auto heading = [&](const QRectF& rect, const QString& text) {
    painter.fillRect(rect, setup.NoColor ? Qt::white : QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(Qt::gray);
    painter.drawRect(rect);
    painter.setPen(Qt::black);
    painter.drawText(rect, Qt::AlignCenter, text);
  };
  // Headings.
  if (setup.ColHeading) {
    double x = x0 + headingWidth;
    painter.setFont(headingFont);
    for (int c = cells.Col1; c <= cells.Col2; ++c) {
      const double w = workbook::ColumnPoints(data, c, layout.CharacterPoints) * scale;
      if (w <= 0) continue;
      heading(QRectF(x, y0, w, headingHeight), QString::fromStdString(workbook::ColumnLetters(c)));
      x += w;
    }
  }
  if (setup.RowHeading) {
    double y = y0 + headingHeight;
    painter.setFont(headingFont);
    for (int r = cells.Row1; r <= cells.Row2; ++r) {
      const double h = workbook::RowPoints(data, r) * scale;
      if (h <= 0) continue;
      heading(QRectF(x0, y, headingWidth, h), QString::number(r));
      y += h;
    }
  }
  // The columns of the page with their left edges and widths, in points.
  std::vector<PageColumn> columns;
  {
    double x = x0 + headingWidth;
    for (int c = cells.Col1; c <= cells.Col2; ++c) {
      const double w = workbook::ColumnPoints(data, c, layout.CharacterPoints) * scale;
      if (w <= 0) continue;
      columns.push_back({c, x, w});
      x += w;
    }
  }
  // Grid lines first, under the cells' fills and texts, as on the screen.
  if (setup.GridLines) {
    // A pen width of 0 is Qt's cosmetic pen: one device pixel thick at any scale. Each cell's
    // rectangle is outlined, so shared edges are drawn twice.
    painter.setPen(QPen(Qt::lightGray, 0));
    double y = y0 + headingHeight;
    for (int r = cells.Row1; r <= cells.Row2; ++r) {
      const double h = workbook::RowPoints(data, r) * scale;
      if (h <= 0) continue;
      for (const PageColumn& column : columns) painter.drawRect(QRectF(column.Left, y, column.Width, h));
      y += h;
    }
  }
  // Cells: the fills, then the texts (which may reach over the fills of
  // their neighbours), then the borders.
  const TPagePaint cellsPaint{
      painter, book, sheet, cells, columns, y0 + headingHeight, scale, layout.CharacterPoints, setup.NoColor};
  PaintPageFills(cellsPaint);
  PaintPageTexts(cellsPaint);
  PaintPageBorders(cellsPaint);
  painter.restore();
}

// Takes the paper size in the page setup, swapped for landscape. Page splitting is left to
// LayoutPages, with text widths measured on the given device so that the layout matches the
// painting.
workbook::TPageLayout PrintLayout(const workbook::TWorkbook& book, int sheet, const QPaintDevice& device) {
  const workbook::TPageSetup& setup = book.SheetData(sheet).Page;
  double paperWidth = 0.0;
  double paperHeight = 0.0;
  workbook::PaperSize(setup.PaperSize, paperWidth, paperHeight);
  if (setup.Landscape) std::swap(paperWidth, paperHeight);
  const auto textWidth = [&device](const std::string& text, const workbook::TCellFont& font, double scale) {
    return PrintedTextWidth(&device, text, font, scale);
  };
  return workbook::LayoutPages(book, sheet, paperWidth, paperHeight, textWidth);
}

// Prints the book's current sheet and returns the number of pages, or 0 when the layout is empty
// or the painter cannot begin on the printer.
int PrintSheet(workbook::TWorkbook& book, QPrinter& printer) {
  const int sheet = book.Sheet();
  const workbook::TPageSetup& setup = book.CurrentSheetData().Page;
  double paperWidth = 0.0;
  double paperHeight = 0.0;
  workbook::PaperSize(setup.PaperSize, paperWidth, paperHeight);
  if (setup.Landscape) std::swap(paperWidth, paperHeight);
  const workbook::TPageLayout layout = PrintLayout(book, sheet, printer);
  if (layout.Pages.empty()) return 0;
  QPainter painter;
  if (!painter.begin(&printer)) return 0;
  // The painter is scaled by this so that one unit is one point. At 1200 dpi that is 1200 / 72 ≈
  // 16.67 dots per point.
  const double dotsPerPoint = printer.resolution() / 72.0;
  for (int page = 0; page < static_cast<int>(layout.Pages.size()); ++page) {
    // newPage() comes before every page but the first, so no blank page trails the job.
    if (page > 0) printer.newPage();
    PaintSheetPage(painter, book, sheet, layout, page, dotsPerPoint, paperWidth, paperHeight);
  }
  painter.end();
  return static_cast<int>(layout.Pages.size());
}

// Returns false on a cancelled dialog and true only if at least one page was printed. Without the
// dialog, it prints at once to the preset printer.
bool PrintWorkbook(QWidget* parent, workbook::TWorkbook& book, bool showDialog) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetupToPrinter(book, printer);
  if (showDialog) {
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
  }
  return PrintSheet(book, printer) > 0;
}

// Writes the current sheet to a PDF at `path` with the book's paper settings, and returns the page
// count, 0 meaning nothing was written.
int PrintWorkbookToPdf(workbook::TWorkbook& book, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  ApplyPageSetupToPrinter(book, printer);
  return PrintSheet(book, printer);
}

}  // namespace kvx
