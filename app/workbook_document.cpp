#include "app/workbook_document.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "app/history_list.h"
#include "engine/grid_csv.h"
#include "platform/ascii_case.h"
#include "platform/file_dialog.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/safe_file_write.h"
#include "platform/save_failure.h"
#include "platform/text_encoding.h"
#include "workbook/read_failure.h"
#include "workbook/save_over.h"
#include "workbook/workbook_files.h"
#include "workbook/xlsx_package.h"

namespace kvx {

namespace {

constexpr const char* kCaptionStart = "Kandrevoltinex 4.6 [";

bool English() { return LanguageEnglish != 0; }

std::string Extension(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

std::string WithoutExtension(const std::string& name) { return name.substr(0, name.size() - Extension(name).size()); }

void SetCaptionAndRecent(TWorkbookDocument& doc, const std::string& name) {
  doc.Caption = std::string(kCaptionStart) + name + "] ";
  if (doc.Recent != nullptr) doc.Recent->AddFile(name);
}

// The name a save dialog starts with: the file name, without its extension
// unless that is `keep` (upper-cased); else the untitled name.
std::string ProposedName(const TWorkbookDocument& doc, const std::string& keep) {
  if (doc.FileName.empty()) return doc.DefaultFolder + UntitledName(doc.Document);
  return AsciiUpper(Extension(doc.FileName)) == keep ? doc.FileName : WithoutExtension(doc.FileName);
}

// The open-failed message; a reason the reader gave (read_failure.h)
// follows on a line of its own.
void ShowOpenFailed(const std::string& name, const std::string& reason = {}) {
  std::string german, english;
  if (!reason.empty()) {
    german.append("\n").append(workbook::GermanReadFailure(reason));
    english.append("\n").append(reason);
  }
  ShowMessage("Kandrevoltinex 4.6 konnte die Datei " + name +
                  " nicht finden oder wegen eines ungültigen Dateiformats nicht öffnen. Möglicherweise wird sie"
                  " auch zur Zeit von einer anderen Anwendung bearbeitet." +
                  german,
              "Kandrevoltinex 4.6 could not open the file " + name + english, MessageIcon::Error);
}

// What a save dialog asks: its title and filter in both languages, and the
// extension (lower case, with the dot) a chosen name must have, with the
// message that refuses another one. No extension: any name is taken.
struct TSaveQuestion {
  const char* TitleGerman;
  const char* TitleEnglish;
  const char* FilterGerman;
  const char* FilterEnglish;
  const char* Extension = nullptr;
  const char* RefusalGerman = nullptr;
  const char* RefusalEnglish = nullptr;
  const char* RefusalCaptionGerman = nullptr;
  const char* RefusalCaptionEnglish = nullptr;
};

constexpr TSaveQuestion kSaveWorkbookQuestion = {
    "Speichern unter",
    "Save as",
    "Excel-Arbeitsmappe (*.xlsx)",
    "Excel workbook (*.xlsx)",
    ".xlsx",
    "Ungültige Dateierweiterung. Bitte versuchen Sie es noch einmal und verwenden Sie \"*.xlsx\".",
    "Invalid file extension. Pleas retry and use \"*.xlsx\".",
    "Datei nicht gespeichert",
    "File not saved"};

constexpr TSaveQuestion kSaveTextQuestion = {
    "Als Textdatei speichern",
    "Save as textfile",
    "Textdateien (*.txt)",
    "Text files (*.txt)",
    ".txt",
    "Unzulässige Dateierweiterung. Textfiles müssen die Erweiterung \".txt\" haben. Bitte versuchen Sie es noch "
    "einmal.",
    "Invalid file extension. Textfiles need the extension \".txt\" . Please retry.",
    "Datei nicht gespeichert.",
    "File not saved."};

constexpr TSaveQuestion kSaveCsvQuestion = {"Als csv-Datei speichern", "Save as csv-file", "csv-Dateien (*.csv)",
                                            "csv files (*.csv)"};

constexpr TSaveQuestion kExportGridQuestion = {"Aktives Tabellenblatt speichern unter",
                                               "Save active sheet as",
                                               "Text mit Trennzeichen (*.csv)",
                                               "Text with separators (*.csv)",
                                               ".csv",
                                               "Zum Export der Datei bitte die Erweiterung  \"csv\" verwenden.",
                                               "For the file export use the extension \"csv\".",
                                               "Falsche Dateierweiterung!",
                                               "Wrong file extension!"};

// Asks `question` for the name to save under, starting at `start`; a name
// chosen without an extension gets `defaultExtension` (no dot), whatever
// the dialog did with it. A name whose extension is not the question's in
// lower case or in upper case is refused with its message and gives no
// name.
std::optional<std::string> AskSaveName(const TSaveQuestion& question, const std::string& start,
                                       const std::string& defaultExtension = {}) {
  FileDialogRequest request;
  request.title = English() ? question.TitleEnglish : question.TitleGerman;
  request.filters = {English() ? question.FilterEnglish : question.FilterGerman};
  request.start = start;
  request.defaultExtension = defaultExtension;
  std::optional<std::string> chosen = AskSaveFileName(request);
  if (chosen && !defaultExtension.empty() && Extension(*chosen).empty()) *chosen += "." + defaultExtension;
  if (!chosen || question.Extension == nullptr) return chosen;
  const std::string ext = Extension(*chosen);
  if (ext != question.Extension && ext != AsciiUpper(question.Extension)) {
    ShowMessage(question.RefusalGerman, question.RefusalEnglish, MessageIcon::Error, MessageButtons::Ok,
                English() ? question.RefusalCaptionEnglish : question.RefusalCaptionGerman);
    return std::nullopt;
  }
  return chosen;
}

// How a separator is named in a note: the character in quotes, the tab by
// its name.
std::string SeparatorName(char separator) {
  if (separator == '\t') return English() ? "the tab" : "den Tabulator";
  return English() ? std::string("\"") + separator + "\"" : std::string("„") + separator + "“";
}

// Reads the comma-separated file into `book` with `separator`: the reader's
// note, and where the lines show another separator (no line holds the
// separator but each holds another, or the separator cuts the file's
// numbers while each line holds another equally often), a note naming that
// one and where the separator is chosen.
bool ReadCsvFile(workbook::TWorkbook& book, const std::string& fileName, char separator, std::string& error,
                 std::string& note) {
  workbook::TSeparatorSeen shown;
  if (!workbook::ReadSeparatedIntoSheet(book, fileName, separator, error, &note, &shown)) return false;
  if (shown.Separator == 0) return true;
  const std::string chosen = SeparatorName(separator);
  const std::string other = SeparatorName(shown.Separator);
  const std::string where =
      English() ? ". The separator for csv files is chosen under Settings | Spreadsheet options "
                  "(\"Separator for csv-Files/Clipboard\")."
                : " getrennt. Das Trennzeichen für csv-Dateien wird unter Einstellungen | Tabellenoptionen "
                  "gewählt („Trennzeichen für csv-Dateien/Zwischenablage“).";
  std::string told;
  if (shown.CutNumber.empty()) {
    told = English() ? "No line of the file holds the separator " + chosen + ", but each holds " + other +
                           ": its fields are probably separated by " + other + where
                     : "Keine Zeile der Datei enthält das Trennzeichen " + chosen + ", aber jede " + other +
                           ": ihre Felder sind wohl durch " + other + where;
  } else {
    told = English() ? "The separator " + chosen + " cuts numbers of the file such as " + shown.CutNumber +
                           ", and each of its lines holds " + other +
                           " equally often: its fields are probably separated by " + other + where
                     : "Das Trennzeichen " + chosen + " zerteilt Zahlen der Datei wie " + shown.CutNumber +
                           ", und jede ihrer Zeilen enthält " + other + " gleich oft: ihre Felder sind wohl durch " +
                           other + where;
  }
  note += (note.empty() ? "" : "\n\n") + told;
  return true;
}

// What another program's reader should know of a text or csv file
// written (`check`), as paragraphs added to the note: its dates, where it
// has any, are written year first (said with the first of them); texts
// another program may read as numbers or dates are marked as texts
// (counted, one named); a file that does not show its decimal mark (its
// numbers read as others with the other mark) says which mark to give the
// reader.
void AddReadersNote(bool csv, const workbook::TTextSaveCheck& check, std::string& german, std::string& english) {
  if (check.DatesWritten > 0) {
    const std::string date = workbook::ShownInReason(check.DateWritten);
    german += "\n\nDie Daten stehen in der Datei mit dem Jahr zuerst (" + date +
              "), wie andere Programme sie auf jedem Desktop als denselben Tag lesen.";
    english += "\n\nThe file's dates are written year first (" + date +
               "), as other programs read them as the same day on every desktop.";
  }
  if (check.MarkedTexts > 0) {
    const std::string count = WholeNumberText(check.MarkedTexts);
    const std::string text = workbook::ShownInReason(check.MarkedText);
    const bool one = check.MarkedTexts == 1;
    german += "\n\n" + count + (one ? " Text, den" : " Texte, die") +
              " andere Programme als Zahl oder Datum lesen können (" + (one ? "" : "etwa ") + text + "), " +
              (one ? "steht" : "stehen") +
              (csv ? " in Anführungszeichen, mit denen dieses Programm "
                   : " nach einem Apostroph, mit dem dieses Programm ") +
              (one ? "ihn" : "sie") + " als Text liest.";
    english += "\n\n" + count + (one ? " text" : " texts") + " that other programs may read as " +
               (one ? "a number or a date" : "numbers or dates") + " (" + (one ? "" : "such as ") + text + ") " +
               (one ? "is" : "are") +
               (csv ? " written in double quotes, with which this program reads " + std::string(one ? "it" : "them") +
                          " as text."
                    : " written after an apostrophe, with which this program reads " +
                          std::string(one ? "it" : "them") + " as text.");
  }
  if (check.UnshownDecimal != 0) {
    const bool commas = check.UnshownDecimal == ',';
    const std::string number = workbook::ShownInReason(check.UnshownExample);
    std::string other = check.UnshownExample;
    other.erase(std::remove(other.begin(), other.end(), check.UnshownDecimal), other.end());
    german +=
        "\n\nDie Datei zeigt nicht, ob ihre Zahlen Dezimalpunkte oder Dezimalkommas haben: Programme und "
        "Desktops, die " +
        std::string(commas ? "Dezimalpunkte" : "Dezimalkommas") + " erwarten, lesen " + number + " als " + other +
        ". Geben Sie ihnen beim Öffnen " + (commas ? "das Dezimalkomma" : "den Dezimalpunkt") + " an.";
    english +=
        "\n\nThe file does not show whether its numbers have decimal points or decimal commas: programs and "
        "desktops that expect decimal " +
        std::string(commas ? "points" : "commas") + " read " + number + " as " + other + ". Give them the decimal " +
        (commas ? "comma" : "point") + " when they open it.";
  }
}

// The paragraph on what only the workbook holds.
void AddWorkbookOnly(const workbook::TWorkbookOnly& only, std::string& german, std::string& english) {
  german += "\n\nNur die Arbeitsmappe enthält " + workbook::WorkbookOnlyList(only, false) + ".";
  english += "\n\nOnly the workbook holds " + workbook::WorkbookOnlyList(only, true) + ".";
}

// The note after a text or csv file was written, led by `german` and
// `english` (empty: a note only where there is something to say): what
// other programs' readers should know (AddReadersNote); where the file
// would not read back as the sheet (`check`; with `grid`, the result
// grid's table) or the workbook holds more (`only`), the title says the
// file is not saved completely and the note names what.
void ShowWrittenNote(bool csv, bool grid, std::string german, std::string english,
                     const workbook::TTextSaveCheck& check, const workbook::TWorkbookOnly& only) {
  AddReadersNote(csv, check, german, english);
  if (check.Any()) {
    german += std::string("\n\nZurückgelesen hielte die Datei ") + (grid ? "die Tabelle" : "das Blatt") +
              " nicht, wie es ist: " + workbook::TextSaveReason(check, false) + ".";
    english += std::string("\n\nRead back, the file would not hold the ") + (grid ? "table" : "sheet") +
               " as it is: " + workbook::TextSaveReason(check, true) + ".";
  }
  if (only.Any()) AddWorkbookOnly(only, german, english);
  if (german.empty()) return;
  if (german.starts_with("\n\n")) {
    german.erase(0, 2);
    english.erase(0, 2);
  }
  const char* caption = check.Any() || only.Any()
                            ? (English() ? "File was not saved completely" : "Datei nicht vollständig gespeichert")
                            : (English() ? "File saved" : "Datei gespeichert");
  ShowMessage(german, english, MessageIcon::Information, MessageButtons::Ok, caption);
}

// The note after a text or csv file was written of the current sheet: the
// file holds the active sheet alone, then as ShowWrittenNote.
void ShowTextWritten(bool csv, const workbook::TWorkbookOnly& only, const workbook::TTextSaveCheck& check) {
  const std::string kind = csv ? "csv-Datei" : "Textdatei";
  ShowWrittenNote(csv, false,
                  "Es wird lediglich das aktive Blatt in eine " + kind +
                      " gesichert. Speichern Sie gegebenenfalls nochmals im *.xlsx-Format.",
                  std::string("Only the active sheet will be saved into a ") + (csv ? "csv-file." : "textfile."), check,
                  only);
}

bool IsWorkbookType(int fileType) {
  return fileType == 1 || fileType == workbook::kFileTypeLegacyWorkbook || fileType == workbook::kFileTypeWorkbook;
}

// The text dialect of a text document: comma-separated values for a .csv
// file, else the tab text of its file type.
workbook::TTextDialect DocumentTextDialect(const TWorkbookDocument& doc) {
  if (AsciiUpper(Extension(doc.FileName)) == ".CSV") {
    workbook::TTextDialect dialect;
    dialect.Separator = CsvSeparatorChar(doc.Document.CsvSeparatorIndex);
    dialect.Quoting = true;
    return dialect;
  }
  return workbook::TabTextDialect(doc.FileType == 0 ? workbook::kFileTypeText : doc.FileType);
}

// A document of a text file (a tab text or a .csv), not of a workbook.
bool IsTextDocument(const TWorkbookDocument& doc) {
  return !doc.FileName.empty() && AsciiUpper(Extension(doc.FileName)) != ".XLSX" && !IsWorkbookType(doc.FileType) &&
         !workbook::IsWorkbookFileName(doc.FileName);
}

// What Save writes over the document's file.
workbook::TSaveForm DocumentSaveForm(const TWorkbookDocument& doc) {
  if (IsTextDocument(doc)) return workbook::TSaveForm::Text;
  return AsciiUpper(Extension(doc.FileName)) == ".XLSX" ? workbook::TSaveForm::Xlsx
                                                        : workbook::TSaveForm::OtherWorkbook;
}

// Why Save may not write the document over its file, in German and
// English; nothing when it may. Decided from what a save would write: a
// text's check (text_layout.h), what the workbook does not keep of a
// workbook file (counted when it was read), and a workbook read from any
// file but an .xlsx one (.xls, .xlsm), which the writer does not write.
std::optional<std::pair<std::string, std::string>> WhyNotInPlace(const TWorkbookDocument& doc) {
  if (doc.FileName.empty()) return std::nullopt;
  std::pair<std::string, std::string> reason;
  const workbook::TSaveForm form = DocumentSaveForm(doc);
  if (workbook::KnownNotGivenBack(doc.Book, form, doc.Document.OpenedFileNotKept != 0, reason.first, reason.second)) {
    return reason;
  }
  if (form != workbook::TSaveForm::Text) return std::nullopt;
  const workbook::TTextSaveCheck check = workbook::CheckTextSave(doc.Book, DocumentTextDialect(doc));
  if (!check.Any()) return std::nullopt;
  return std::make_pair(workbook::TextSaveReason(check, false), workbook::TextSaveReason(check, true));
}

// The message before Save goes to Save as: why the file is not written
// over.
void ShowNotWrittenOver(const std::string& name, const std::pair<std::string, std::string>& reason) {
  ShowMessage(
      "Speichern würde die Datei " + name + " verändern: " + reason.first +
          ". „Speichern unter“ schlägt deshalb einen neuen Namen vor.",
      "Saving would change the file " + name + ": " + reason.second + ". \"Save as\" therefore proposes a new name.",
      MessageIcon::Information, MessageButtons::Ok, English() ? "Save as" : "Speichern unter");
}

// The .xlsx name Save as proposes for a file that Save may not write over:
// the file's own name with ".xlsx", else with "-2.xlsx", "-3.xlsx" ...: the
// first that is neither the file opened nor another file already there.
// `stem` is the name without ".xlsx" (the file opened's by default).
std::string NewWorkbookName(const std::string& opened, std::string stem = {}) {
  if (stem.empty()) stem = WithoutExtension(opened);
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::string name = stem;
    if (n > 1) name.append("-").append(std::to_string(n));
    name.append(".xlsx");
    if (name != opened && !std::filesystem::exists(name, ec)) return name;
  }
  return stem + ".xlsx";
}

// Where Save as starts after `name` could not be written for `cause`: a
// new name beside it, or in the default folder when its folder takes no
// file or is gone.
std::string SaveAsStartAfter(const TWorkbookDocument& doc, const std::string& name, TWriteFailure cause) {
  std::error_code ec;
  const bool folderThere = std::filesystem::is_directory(std::filesystem::path(name).parent_path(), ec);
  if (cause != TWriteFailure::FolderReadOnly && folderThere) return NewWorkbookName(name);
  return NewWorkbookName(name, doc.DefaultFolder + std::filesystem::path(WithoutExtension(name)).filename().string());
}

// After the document's file was opened, `seen` before it was read: saved,
// the file as seen then.
void TakeOpened(TDocumentState& document, const TFileSeen& seen) {
  document.DocumentSaved = 1;
  document.FileSeen = seen;
  document.FileWritten = false;
}

// After the document's file `name` was written: the document is that file
// as the program wrote it, saved unless the file holds less than the
// workbook (`whole` false: a text without the workbook's formulas,
// formats or other sheets).
void TakeWritten(TWorkbookDocument& doc, const std::string& name, const TFileSeen& written, bool whole) {
  doc.FileName = name;
  doc.Document.OpenedFileNotKept = 0;
  doc.Document.FileSeen = written;
  doc.Document.FileWritten = true;
  doc.Document.DocumentSaved = whole ? 1 : 0;
  doc.Book.SetModified(false);
}

// The document's file is what the program last wrote, and nothing changed
// since: writing it again gives what was proven or chosen then.
bool UnchangedSinceWritten(const TWorkbookDocument& doc) {
  return doc.Document.FileWritten && doc.Document.DocumentSaved != 0 && !doc.Book.Modified();
}

// What the workbook holds that its file does not: for a text, what the
// text of the sheet it was written from or read into (else the current
// sheet) leaves out; for a workbook file, the texts an .xlsx holds cut and
// the names it leaves out. Nothing for a new document.
workbook::TWorkbookOnly FileLeavesOut(const TWorkbookDocument& doc) {
  workbook::TWorkbookOnly only;
  if (doc.FileName.empty()) return only;
  const workbook::TWorkbook& book = doc.Book;
  if (!IsTextDocument(doc)) {
    only.LongTexts = workbook::XlsxLongTexts(book).Count;
    only.Names = workbook::XlsxLeftOutNames(book);
    return only;
  }
  int sheet = book.Sheet();
  for (int s = 1; s <= book.NumSheets(); ++s) {
    if (book.SheetData(s).Id == book.TextSource().SheetId) sheet = s;
  }
  return workbook::WorkbookOnly(book, sheet, DocumentTextDialect(doc));
}

// Before an .xlsx file is written of a workbook with texts a cell of the
// file cannot hold: names the first such cell and how many there are, and
// asks whether they are to be written cut (No the default); they are cut in
// the file only. True when there are none or the answer is Yes.
bool MayCutLongTexts(const workbook::TLongTexts& texts) {
  if (texts.Count == 0) return true;
  const std::string cell = texts.FirstCell;
  const std::string count = WholeNumberText(texts.Count);
  const bool one = texts.Count == 1;
  const std::string german = (one ? "Die Zelle " + cell + " enthält einen Text über 32.767 Zeichen"
                                  : count + " Zellen enthalten Texte über 32.767 Zeichen (die erste: " + cell + ")") +
                             "; so viel fasst eine Zelle einer .xlsx-Datei nicht. Soll die Arbeitsmappe mit " +
                             (one ? "dem auf 32.767 Zeichen gekürzten Text gespeichert werden? Gekürzt wird er"
                                  : "den auf 32.767 Zeichen gekürzten Texten gespeichert werden? Gekürzt werden sie") +
                             " nur in der Datei, in der Arbeitsmappe " + (one ? "bleibt er" : "bleiben sie") +
                             " ganz.\n\nBei „Nein“ wird nichts geschrieben.";
  const std::string english =
      (one ? "The cell " + cell + " holds a text over 32,767 characters"
           : count + " cells hold texts over 32,767 characters (the first: " + cell + ")") +
      ", more than a cell of an .xlsx file holds. Save the workbook with " +
      (one ? "the text cut to 32,767 characters? It is" : "the texts cut to 32,767 characters? They are") +
      " cut in the file only and " + (one ? "stays" : "stay") +
      " whole in the workbook.\n\nWith \"No\" nothing is written.";
  return ShowMessage(german, english, MessageIcon::Question, MessageButtons::YesNoDefaultNo,
                     English() ? "Text too long" : "Text zu lang") == MessageResult::Yes;
}

// Save as .xlsx, the dialog starting with `start`, after the question on
// texts an .xlsx file cannot hold (MayCutLongTexts; cut in the file); a
// name that cannot be written is told and the dialog comes again
// (SaveUnderChosenName). A failed write leaves the document as it was.
bool SaveAs(TWorkbookDocument& doc, const std::string& start) {
  const workbook::TLongTexts texts = workbook::XlsxLongTexts(doc.Book);
  if (!MayCutLongTexts(texts)) return false;
  const std::optional<std::string> written = SaveUnderChosenName(
      start, [](const std::string& from) { return AskSaveName(kSaveWorkbookQuestion, from, "xlsx"); },
      [&](const std::string& name, TWriteError& error) { return workbook::WriteXlsx(doc.Book, name, error); },
      kWorkbookSaveLead,
      [&](const std::string& name, TWriteFailure cause) { return SaveAsStartAfter(doc, name, cause); });
  if (!written) return false;
  doc.FileType = workbook::kFileTypeWorkbook;
  doc.Book.SetFileName(*written);
  // Texts the file holds cut, or names it leaves out, leave the document
  // unsaved.
  TakeWritten(doc, *written, SeeFile(*written), texts.Count == 0 && workbook::XlsxLeftOutNames(doc.Book) == 0);
  SetCaptionAndRecent(doc, *written);
  return true;
}

// Save as .xlsx under a new name beside the document's file, after the
// message that says why the file is not written over.
bool SaveAsNewName(TWorkbookDocument& doc) { return SaveAs(doc, NewWorkbookName(doc.FileName)); }

// Where Save as starts when a save in place is not refused: with the
// file's name, a new document's or a .csv's in the default folder.
std::string SaveAsStart(const TWorkbookDocument& doc) {
  const std::string ext = AsciiUpper(Extension(doc.FileName));
  if (doc.FileName.empty() || ext == ".CSV") return doc.DefaultFolder + UntitledName(doc.Document);
  return ext == ".XLSX" ? doc.FileName : WithoutExtension(doc.FileName);
}

// Writes the workbook, or the current sheet as text in `dialect`, over
// `name` in one call (workbook::SaveOver): the document's own file (Save)
// or a name chosen for a text (the text and csv saves, `chosen`), which the
// document then is. Over the document's own file the write is proven
// first, unless the workbook is as the program last wrote it: where the
// file would not give back what it held, the message says why, the file
// stays, and Save as follows. A new text file is written whatever its
// cells hold; the note after it names what another reader would read
// otherwise, and the document stays unsaved where the file does not hold
// the sheet. A file that may not
// or could not be written is told with its cause (`lead`) and Save as
// follows; a sheet a text cannot hold is told alone.
bool SaveOverFile(TWorkbookDocument& doc, const std::string& name, workbook::TSaveForm form,
                  const workbook::TTextDialect& dialect, const TSaveFailureLead& lead, bool chosen) {
  workbook::TSaveOverRequest request;
  request.Path = name;
  request.Form = form;
  request.Dialect = dialect;
  request.OwnFile = name == doc.FileName;
  request.OpenedFileNotKept = doc.Document.OpenedFileNotKept != 0;
  request.UnchangedSinceWritten = UnchangedSinceWritten(doc);
  request.Seen = doc.Document.FileSeen;
  request.MayCutLongTexts = MayCutLongTexts;
  request.MayWriteOverChanged = [&] { return AskWriteOverChangedFile(name); };
  workbook::TSaveOverOutcome outcome = workbook::SaveOver(doc.Book, request);
  const bool text = form == workbook::TSaveForm::Text;
  switch (outcome.Result) {
    case workbook::TSaveOverResult::Written:
      // A text that would not read back as the sheet leaves the document unsaved.
      TakeWritten(doc, name, outcome.Written, !outcome.LeftOut.Any() && !outcome.TextCheck.Any());
      if (chosen) {
        if (!dialect.Quoting) doc.FileType = workbook::kFileTypeText;
        SetCaptionAndRecent(doc, name);
      }
      if (text) ShowTextWritten(dialect.Quoting, outcome.LeftOut, outcome.TextCheck);
      return true;
    case workbook::TSaveOverResult::NotGivenBack:
      // Only a save over the document's own file is proven.
      ShowNotWrittenOver(name, {outcome.WhyGerman, outcome.WhyEnglish});
      return SaveAsNewName(doc);
    case workbook::TSaveOverResult::LongTextsKept:
      return false;
    case workbook::TSaveOverResult::ChangedKept:
      return SaveAs(doc, SaveAsStartAfter(doc, name, TWriteFailure::None));
    case workbook::TSaveOverResult::Unwritable:
    case workbook::TSaveOverResult::Failed:
      break;
  }
  const bool refused = outcome.Error.Cause == TWriteFailure::Refused;
  ShowSaveFailure(refused ? kTextSaveLead : lead, name, outcome.Error, !refused);
  return !refused && SaveAs(doc, SaveAsStartAfter(doc, name, outcome.Error.Cause));
}

// The current sheet as a tab text (type 3) or, with `csv`, as a csv file
// under the name chosen for it.
bool WriteSheetText(TWorkbookDocument& doc, const std::string& name, bool csv) {
  workbook::TTextDialect dialect = workbook::TabTextDialect(workbook::kFileTypeText);
  if (csv) {
    dialect.Separator = CsvSeparatorChar(doc.Document.CsvSeparatorIndex);
    dialect.Quoting = true;
  }
  return SaveOverFile(doc, name, workbook::TSaveForm::Text, dialect, kTextSaveLead, true);
}

}  // namespace

char CsvSeparatorChar(std::int32_t index) {
  switch (index) {
    case 1:
      return ',';
    case 2:
      return '.';
    case 3:
      return '\t';
    default:
      return ';';
  }
}

std::string UntitledName(const TDocumentState& document) {
  return (English() ? "Untitled" : "Unbenannt") + std::to_string(document.UntitledCounter);
}

bool AskSaveChanges(TWorkbookDocument& doc, const std::function<bool()>& save) {
  if (doc.Document.DocumentSaved != 0) return true;
  const std::string name = doc.FileName.empty() ? UntitledName(doc.Document) : doc.FileName;
  std::string german = "Möchten Sie Änderungen in " + name + " noch sichern?";
  std::string english = "Do you want to save changes in " + name + "?";
  // What only the workbook holds: a text file holds less than the
  // workbook (Yes saves the workbook), a workbook file the texts it cut.
  workbook::TWorkbookOnly only;
  if (!save) only = FileLeavesOut(doc);
  const bool text = only.Any() && IsTextDocument(doc);
  if (text) {
    german += "\n\nNur die Arbeitsmappe enthält " + workbook::WorkbookOnlyList(only, false) + "; die Datei " + name +
              " enthält sie nicht. „Ja“ speichert die Arbeitsmappe als .xlsx-Datei.";
    english += "\n\nOnly the workbook holds " + workbook::WorkbookOnlyList(only, true) + "; the file " + name +
               " does not. \"Yes\" saves the workbook as an .xlsx file.";
  } else if (only.Any()) {
    AddWorkbookOnly(only, german, english);
  }
  const MessageResult answer = ShowMessage(german, english, MessageIcon::Question, MessageButtons::YesNoCancel,
                                           English() ? "File not saved" : "Datei ungesichert");
  if (answer == MessageResult::No) return true;
  if (answer == MessageResult::Yes) {
    if (save) return save();
    return text ? SaveWorkbookAs(doc) : SaveDocument(doc);
  }
  return false;
}

std::string NewSheetNameStem() { return English() ? "Sheet" : "Tabelle"; }

void NewDocument(TWorkbookDocument& doc, int sheetCount) {
  const int n = std::clamp(sheetCount, 1, 255);
  doc.FileName.clear();
  doc.FileType = 0;
  ++doc.Document.UntitledCounter;
  workbook::TWorkbook fresh(n);
  for (int s = 1; s <= n; ++s) fresh.SetSheetName(s, "Sheet" + std::to_string(s));
  fresh.SetSelection(1, 1, 1, 1);
  doc.Book.AdoptContents(std::move(fresh));
  doc.Book.SetFileName({});
  doc.Book.SetModified(false);
  doc.Caption = std::string(kCaptionStart) + UntitledName(doc.Document) + "] ";
  doc.Document.DocumentSaved = 1;
  doc.Document.OpenedFileNotKept = 0;
  doc.Document.FileSeen = {};
  doc.Document.FileWritten = false;
  doc.Document.UndoFlag = 0;
}

bool OpenDocument(TWorkbookDocument& doc, const std::string& fileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) {
    ShowOpenFailed(fileName);
    return false;
  }
  // Seen before it is read (on the road of reads, which offers back a save
  // of it cut short): a change while it is read counts as a change.
  const TFileSeen seen = SeeFile(fileName);
  if (AsciiUpper(Extension(fileName)) == ".CSV") {
    // Read into a fresh sheet first, so that a failed read keeps the document.
    workbook::TWorkbook fresh(1);
    fresh.SetSheetName(1, NewSheetNameStem() + "1");
    std::string error, note;
    if (!ReadCsvFile(fresh, fileName, CsvSeparatorChar(doc.Document.CsvSeparatorIndex), error, note)) {
      ShowOpenFailed(fileName, error);
      return false;
    }
    fresh.SetSelection(1, 1, 1, 1);
    doc.Book.AdoptContents(std::move(fresh));
    doc.Book.SetModified(false);
    doc.FileName = fileName;
    doc.FileType = 0;
    SetCaptionAndRecent(doc, fileName);
    TakeOpened(doc.Document, seen);
    doc.Document.OpenedFileNotKept = 0;
    if (!note.empty()) ShowMessage(note, note, MessageIcon::Warning);
    return true;
  }
  int type = 0;
  std::string error;
  std::string note;
  if (!workbook::ReadWorkbookFile(doc.Book, fileName, type, error, &note)) {
    ShowOpenFailed(fileName, error);
    return false;
  }
  const std::string ext = Extension(fileName);
  if (type == 0 && (ext == ".txt" || ext == ".TXT")) type = workbook::kFileTypeText;
  doc.FileType = type;
  doc.Book.SetSelection(2, 2, 3, 3);
  doc.Book.SetActiveCell(1, 1, true);
  doc.FileName = fileName;
  SetCaptionAndRecent(doc, fileName);
  TakeOpened(doc.Document, seen);
  // What the workbook does not keep of a workbook file, counted by its
  // reader; a text's save is checked when it is saved.
  doc.Document.OpenedFileNotKept = doc.Book.ReadLosses().Any() ? 1 : 0;
  // What the file held that the workbook does not keep, or that did not come
  // in as it was (the reader's note is in the interface language already):
  // one message.
  std::string german = note;
  std::string english = note;
  if (const workbook::TReadLosses& losses = doc.Book.ReadLosses(); losses.Any()) {
    const auto join = [](std::string& text, const std::string& more) { text += (text.empty() ? "" : "\n\n") + more; };
    join(german, workbook::ReadLossNote(losses, false));
    join(english, workbook::ReadLossNote(losses, true));
  }
  if (!german.empty()) ShowMessage(german, english, note.empty() ? MessageIcon::Information : MessageIcon::Warning);
  return true;
}

bool OpenWorkbookCommand(TWorkbookDocument& doc) {
  if (!AskSaveChanges(doc)) return false;
  FileDialogRequest request;
  request.title = English() ? "Open" : "Öffnen";
  request.filters = {English() ? "Excel workbook (*.xlsx *.xlsm *.xls)" : "Excel-Arbeitsmappe (*.xlsx *.xlsm *.xls)",
                     English() ? "Text (*.txt)" : "Text (*.txt)", "csv (*.csv)"};
  request.start = doc.FileName.empty() ? doc.DefaultFolder : doc.FileName;
  const std::optional<std::string> chosen = AskOpenFileName(request);
  if (!chosen) return false;
  return OpenDocument(doc, *chosen);
}

bool ReadCsvIntoSheet(TWorkbookDocument& doc, const std::string& fileName) {
  const TFileSeen seen = SeeFile(fileName);
  std::string error, note;
  if (!ReadCsvFile(doc.Book, fileName, CsvSeparatorChar(doc.Document.CsvSeparatorIndex), error, note)) {
    ShowOpenFailed(fileName, error);
    return false;
  }
  doc.Book.SetSelection(1, 1, 1, 1);
  doc.FileName = fileName;
  doc.Document.OpenedFileNotKept = 0;
  doc.Document.FileSeen = seen;
  doc.Document.FileWritten = false;
  SetCaptionAndRecent(doc, fileName);
  if (!note.empty()) ShowMessage(note, note, MessageIcon::Warning);
  return true;
}

bool SaveDocument(TWorkbookDocument& doc) {
  if (doc.FileName.empty()) return SaveWorkbookAs(doc);
  const workbook::TSaveForm form = DocumentSaveForm(doc);
  if (form == workbook::TSaveForm::Text && AsciiUpper(Extension(doc.FileName)) == ".CSV") {
    // What the open already knows the file would not give back goes to
    // Save as before the csv export asks for its name.
    std::pair<std::string, std::string> reason;
    if (workbook::KnownNotGivenBack(doc.Book, form, false, reason.first, reason.second)) {
      ShowNotWrittenOver(doc.FileName, reason);
      return SaveAsNewName(doc);
    }
    return SaveSheetAsCsv(doc);
  }
  if (form == workbook::TSaveForm::Text && doc.FileType == 0) doc.FileType = workbook::kFileTypeText;
  return SaveOverFile(doc, doc.FileName, form, DocumentTextDialect(doc), kWorkbookSaveLead, false);
}

bool SaveWorkbookAs(TWorkbookDocument& doc) {
  // The dialog starts with the name Save would propose where a save would
  // not give the file back, else with the file's name.
  if (WhyNotInPlace(doc)) return SaveAsNewName(doc);
  return SaveAs(doc, SaveAsStart(doc));
}

bool SaveSheetAsText(TWorkbookDocument& doc) {
  const std::optional<std::string> chosen = AskSaveName(kSaveTextQuestion, ProposedName(doc, ".TXT"), "txt");
  if (!chosen) return false;
  return WriteSheetText(doc, *chosen, false);
}

bool SaveSheetAsCsv(TWorkbookDocument& doc) {
  const std::optional<std::string> chosen = AskSaveName(kSaveCsvQuestion, ProposedName(doc, ".CSV"), "csv");
  if (!chosen) return false;
  return WriteSheetText(doc, *chosen, true);
}

bool ExportGridCsv(const TWorkbookDocument& doc, const tmystringgrid& grid, std::string& caption) {
  // Written by the rules of the sheet's csv (dates year first, texts other
  // desktops read as values in quotes); ASCII, or UTF-8 with its
  // byte-order mark, which other programs open as it is: never a
  // character lost.
  const TGridCsv csv = GridCsv(grid);
  const std::string bytes = ExportTextBytes(csv.Text);
  const std::optional<std::string> written = SaveUnderChosenName(
      ProposedName(doc, ".CSV"), [](const std::string& from) { return AskSaveName(kExportGridQuestion, from, "csv"); },
      [&](const std::string& name, TWriteError& error) {
        return WriteFileReplacing(name, bytes, error, THardLinks::Keep);
      },
      kTextSaveLead, [](const std::string& name, TWriteFailure) { return name; });
  if (!written) return false;
  caption = std::string(kCaptionStart) + *written + "]";
  // What other programs' readers should know of the file, as after the
  // sheet's csv.
  ShowWrittenNote(true, true, {}, {}, csv.Check, {});
  return true;
}

}  // namespace kvx
