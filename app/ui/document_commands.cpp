/*
 * Routes the File menu commands to one of two documents, depending on the view at the moment each
 * command runs: the result grid (WorkbookView 0), handled through a TTableDocument over the grid,
 * its look and the caption, or the workbook, handled through a TWorkbookDocument over the workbook
 * and this object's file name, type and caption. Both bundles are built anew on each call from the
 * host's state and these members, so what a load or save stores in them persists here. MayLeave
 * asks before New, before closing the window (through the event filter on the main window) and
 * before a workbook opened by name from the recent list. After an open, ForgetTableKind drops the
 * table kinds, and the caption is shown again. The workbook listener and ShowWorkbookCaption
 * together keep DocumentSaved and the workbook's modified flag in step.
 */
#include "app/ui/document_commands.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPalette>
#include <QSpinBox>

#include "app/history_list.h"
#include "app/main_form_state.h"
#include "app/settings_io.h"
#include "app/ui/command_host.h"
#include "app/ui/menu_commands.h"
#include "app/ui/page_setup_dialog.h"
#include "app/ui/table_commands.h"
#include "engine/table_sink.h"
#include "engine/ui/mystringgrid_view.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "workbook/ui/workbook_dialogs.h"

namespace kvx {

// Worked values: 0x000000FF has the top bit clear and gives red (255, 0, 0); 0x0000FF00 gives
// green; 0x8000000F has the top bit set, and its low byte 15 picks the palette's Button colour.
QColor ColorFromWindowsValue(std::uint32_t value) {
  if ((value & 0x80000000u) == 0) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
  }
  const QPalette palette = QApplication::palette();
  // Any low byte not listed, for example 0x80000003, falls to the default and gives the Window
  // colour.
  switch (value & 0xFF) {
    case 5:  // window background
      return palette.color(QPalette::Base);
    case 8:   // window text
    case 18:  // button text
      return palette.color(QPalette::Text);
    case 13:  // highlight
      return palette.color(QPalette::Highlight);
    case 14:  // highlighted text
      return palette.color(QPalette::HighlightedText);
    case 15:  // button face
      return palette.color(QPalette::Button);
    case 16:  // button shadow
      return palette.color(QPalette::Mid);
    default:
      return palette.color(QPalette::Window);
  }
}

// The window is the Qt parent, so the window deletes this object. inGrid reads the view when a
// command runs, not when it is registered, so one handler serves both views.
TDocumentCommands::TDocumentCommands(TCommandHost& host) : QObject(&host.Window()), host_(host) {
  TMenuCommands& commands = host.Commands();
  auto inGrid = [this] { return host_.DocumentState().WorkbookView == 0; };
  // The question comes first: if the user cancels it, nothing is reset.
  commands.RegisterHandler("Neu1", [this] {
    if (!MayLeave()) return;
    BeginNewDocument(host_.DocumentState().DefaultSheetNumber);
  });
  // In the workbook view the cursor is restored before the result is tested, so a failed open does
  // not leave the hourglass showing.
  commands.RegisterHandler("ffnen1", [this, inGrid] {
    if (inGrid()) {
      Open();
      return;
    }
    TWorkbookDocument doc = WorkbookDocument();
    host_.ShowHourglass();
    const bool opened = OpenWorkbookCommand(doc);
    host_.RestoreCursor();
    if (!opened) return;
    ForgetTableKind();
    ShowWorkbookCaption();
  });
  // Save and Save as: the grid's Save as in the grid view; otherwise `save`
  // on the workbook document, the caption following when it succeeded.
  auto saveCommand = [this, inGrid](bool (*save)(TWorkbookDocument&)) {
    return [this, inGrid, save] {
      if (inGrid()) {
        SaveAs();
        return;
      }
      TWorkbookDocument doc = WorkbookDocument();
      if (save(doc)) ShowWorkbookCaption();
    };
  };
  commands.RegisterHandler("Speichern1", saveCommand(SaveDocument));
  commands.RegisterHandler("Speichernunter1", saveCommand(SaveWorkbookAs));
  // Works on the workbook in either view: the grid has no text export of its own here.
  commands.RegisterHandler("Saveastextfile1", [this] {
    TWorkbookDocument doc = WorkbookDocument();
    if (SaveSheetAsText(doc)) ShowWorkbookCaption();
  });
  // In the grid, ExportGridCsv receives caption_, and the title is set from it only after a
  // successful export.
  commands.RegisterHandler("AlscsvDateispeichern1", [this, inGrid] {
    TWorkbookDocument doc = WorkbookDocument();
    if (inGrid()) {
      host_.ShowHourglass();
      const bool exported = ExportGridCsv(doc, host_.Grid(), caption_);
      host_.RestoreCursor();
      if (exported) host_.Window().setWindowTitle(QString::fromStdString(caption_));
      return;
    }
    if (SaveSheetAsCsv(doc)) ShowWorkbookCaption();
  });
  commands.RegisterHandler("Druckbereichfestlegen1", [this] { SetPrintArea(); });
  // Cancelling the print area removes the workbook name "Print_Area"; SetPrintArea is the command
  // that sets it.
  commands.RegisterHandler("Aufheben1", [this] { host_.Workbook().DeleteName("Print_Area"); });
  commands.RegisterHandler("Seiteeinrichten2", [this] { ShowPageSetupDialog(&host_.Window(), host_.Workbook()); });
  commands.RegisterHandler("Druckereinrichten", [this] { ShowPrinterSetupDialog(&host_.Window(), host_.Workbook()); });
  commands.RegisterHandler("Dateidrucken1", [this] { PrintWorkbook(&host_.Window(), host_.Workbook(), true); });
  // The filter sees the window's Show and Close events; eventFilter uses them for the question
  // before closing.
  host.Window().installEventFilter(this);
  // Table kind 6: the csv file of the document into the sheet.
  host.Tables().Dispatcher().Register(6, [this] {
    TWorkbookDocument doc = WorkbookDocument();
    if (ReadCsvIntoSheet(doc, workbook_file_)) ShowWorkbookCaption();
  });
  // The first change of the sheet after a save or open makes the document
  // unsaved (the workbook reports only that first change).
  host.Workbook().AddListener([this](workbook::TChange change) {
    if (change == workbook::TChange::Modified) host_.DocumentState().DocumentSaved = 0;
  });
  // The recent-file menu calls this hook. In the grid view it opens a table file without asking
  // first; in the workbook view it asks MayLeave, and on a failed open it keeps the table kinds
  // and the caption unchanged.
  host.OpenDocumentByName = [this](const std::string& name) {
    if (host_.DocumentState().WorkbookView == 0) {
      OpenByName(name);
      return;
    }
    if (!MayLeave()) return;
    TWorkbookDocument doc = WorkbookDocument();
    if (!OpenDocument(doc, name)) return;
    ForgetTableKind();
    ShowWorkbookCaption();
  };
}

// KeineTabelle1Click runs before the workbook is replaced, so the old table is dropped first; the
// grid is then reset with the current look.
void TDocumentCommands::BeginNewDocument(int sheets) {
  host_.Tables().KeineTabelle1Click();
  TWorkbookDocument doc = WorkbookDocument();
  NewDocument(doc, sheets);
  ResetGridToReady(host_.Grid(), look_);
  ShowWorkbookCaption();
}

// The previous kind is cleared as well, so no command can fall back to a table of the document
// that was left.
void TDocumentCommands::ForgetTableKind() {
  TTableState& s = host_.TableState();
  s.TableKind = kNoTableKind;
  s.PreviousTableKind = kNoTableKind;
}

TTableDocument TDocumentCommands::Document() {
  const std::string& folder = host_.StoredSettings().DefaultFolder;
  return TTableDocument{host_.Grid(),
                        look_,
                        host_.Period(),
                        host_.EclipseSettings(),
                        host_.DocumentState(),
                        host_.TableState().ColumnWidthTable,
                        caption_,
                        &host_.RecentFiles(),
                        folder};
}

TWorkbookDocument TDocumentCommands::WorkbookDocument() {
  const std::string& folder = host_.StoredSettings().DefaultFolder;
  return TWorkbookDocument{host_.Workbook(),  host_.DocumentState(), workbook_file_, workbook_file_type_,
                           workbook_caption_, &host_.RecentFiles(),  folder};
}

// The caption is shown again whatever the answer, because a save made from the question can change
// the file name and caption. A false result means the user chose to stay, and the caller must then
// keep the document.
bool TDocumentCommands::MayLeave() {
  TWorkbookDocument doc = WorkbookDocument();
  // In the result grid the table shown is the document: Yes saves it as a
  // table file, not the workbook behind it.
  const bool allowed =
      host_.DocumentState().WorkbookView == 0 ? AskSaveChanges(doc, [this] { return SaveAs(); }) : AskSaveChanges(doc);
  ShowWorkbookCaption();
  return allowed;
}

// When the document counts as saved, the workbook's modified flag is cleared, so the next edit
// raises Modified again and the listener marks the document unsaved. An empty caption leaves the
// title as it is.
void TDocumentCommands::ShowWorkbookCaption() {
  if (host_.DocumentState().DocumentSaved != 0) host_.Workbook().SetModified(false);
  if (!workbook_caption_.empty()) host_.Window().setWindowTitle(QString::fromStdString(workbook_caption_));
}

// A new Show resets leaving_, so a window shown again asks again. When MayLeave refuses, the Close
// event is ignored and filtered out, so the window stays open.
bool TDocumentCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Show) leaving_ = false;
  if (watched == parent() && event->type() == QEvent::Close && !leaving_) {
    if (!MayLeave()) {
      event->ignore();
      return true;
    }
    leaving_ = true;
  }
  return QObject::eventFilter(watched, event);
}

// A single cell counts as no area: B2:B2 has Row1 == Row2 and Col1 == Col2 and is refused, while
// B2:C2 is accepted. With more than one selection the single-cell test is skipped.
void TDocumentCommands::SetPrintArea() {
  workbook::TWorkbook& book = host_.Workbook();
  bool single = false;
  if (book.SelectionCount() == 1) {
    const workbook::TRange range = book.SelectionRange(0);
    single = range.Row1 == range.Row2 && range.Col1 == range.Col2;
  }
  if (book.SelectionCount() == 0 || single) {
    ShowMessage("Bitte einen Druckbereich auf dem Tabellenblatt markieren", "Please select a print area on the sheet",
                MessageIcon::Warning, MessageButtons::Ok,
                LanguageEnglish != 0 ? "No print area selected" : "Kein Druckbereich selektiert");
    return;
  }
  book.SetPrintAreaFromSelection();
}

// Only a successful open changes anything: the title comes from caption_ as the load left it, and
// ShowLook applies the look that came with the file.
void TDocumentCommands::Finish(bool changed) {
  if (!changed) return;
  ForgetTableKind();
  host_.Window().setWindowTitle(QString::fromStdString(caption_));
  ShowLook();
}

// The hourglass is shown only around the load, so the dialogs of OpenTableFileCommand run between
// ShowHourglass and RestoreCursor.
bool TDocumentCommands::Open() {
  TTableDocument doc = Document();
  host_.ShowHourglass();
  const bool loaded = OpenTableFileCommand(doc);
  host_.RestoreCursor();
  Finish(loaded);
  return loaded;
}

bool TDocumentCommands::OpenByName(const std::string& fileName) {
  TTableDocument doc = Document();
  host_.ShowHourglass();
  const bool loaded = OpenTableFile(doc, fileName);
  host_.RestoreCursor();
  Finish(loaded);
  return loaded;
}

// The return value also serves MayLeave's Yes answer in the grid view: false there keeps the user
// in the document.
bool TDocumentCommands::SaveAs() {
  TTableDocument doc = Document();
  const bool saved = SaveTableFileAs(doc);
  if (saved) host_.Window().setWindowTitle(QString::fromStdString(caption_));
  return saved;
}

// A negative Height is a pixel size (Height -13 gives 13 px); otherwise a positive Size sets
// points; when both are zero the family's default size stays. The view may be absent, and then
// only the tool bar and menu states follow the look.
void TDocumentCommands::ShowLook() {
  TMyStringGridView* view = host_.GridView();
  const TTableFontRecord& f = look_.Font;
  QFont font(QString::fromStdString(f.Name));
  if (f.Height < 0) {
    font.setPixelSize(-f.Height);
  } else if (f.Size > 0) {
    font.setPointSize(f.Size);
  }
  font.setBold((f.Style & kFontBold) != 0);
  font.setItalic((f.Style & kFontItalic) != 0);
  font.setUnderline((f.Style & kFontUnderline) != 0);
  font.setStrikeOut((f.Style & kFontStrikeOut) != 0);
  if (view != nullptr) {
    view->setFont(font);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Base, ColorFromWindowsValue(look_.GridColor));
    palette.setColor(QPalette::Button, ColorFromWindowsValue(look_.FixedColor));
    view->setPalette(palette);
    view->setShowGrid(look_.CellLines != 0);
    view->verticalHeader()->setDefaultSectionSize(host_.Grid().DefaultRowHeight());
    for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()}) {
      header->setFrameStyle(look_.FixedLines != 0 ? QFrame::Panel | QFrame::Raised : QFrame::NoFrame);
    }
  }
  TMenuCommands& commands = host_.Commands();
  // "Arial" is the object name of the font box, the same one that FillFontBox of the main window
  // fills.
  if (auto* box = qobject_cast<QComboBox*>(commands.ToolWidget("Arial"))) {
    box->setCurrentText(QString::fromStdString(f.Name));
  }
  // The size tool can be a spin box, a combo box or a line edit; whichever type it turns out to be
  // is set, and any other type is left alone.
  QWidget* size = commands.ToolWidget("Fontsize");
  if (auto* spin = qobject_cast<QSpinBox*>(size)) {
    spin->setValue(f.Size);
  } else if (auto* combo = qobject_cast<QComboBox*>(size)) {
    combo->setCurrentText(QString::number(f.Size));
  } else if (auto* edit = qobject_cast<QLineEdit*>(size)) {
    edit->setText(QString::number(f.Size));
  }
  commands.SetChecked("Fett1", (f.Style & kFontBold) != 0);
  commands.SetChecked("Kursiv1", (f.Style & kFontItalic) != 0);
  commands.SetChecked("Unterstrichen1", (f.Style & kFontUnderline) != 0);
}

}  // namespace kvx
