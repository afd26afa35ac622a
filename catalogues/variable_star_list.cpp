/*
 * Loads a variable-star file into the table: Neuedateiladen runs ReadVariableFile under a busy
 * cursor and, only on success, records the file name, selects the requested entry, signals the
 * change and reports skipped lines; a failed open gives a not-found message when showMessages is
 * set.
 */
#include "catalogues/variable_star_list.h"

#include "catalogues/element_lines.h"
#include "catalogues/text_line_reader.h"
#include "platform/busy_cursor.h"
#include "platform/messages.h"
#include "platform/save_failure.h"

namespace kvx {

bool variablentabelle::Neuedateiladen(const std::string& fileName, int index, bool showMessages) {
  BusyCursorScope busy;
  if (!ReadVariableFile(fileName)) {
    if (showMessages) {
      const std::string text = "Datei/File " + fileName + " nicht gefunden/not found!";
      ShowMessage(text, text, MessageIcon::Error);
    }
    return false;
  }
  SetFileName(fileName);
  SelectRequested(index);
  Changed();
  if (showMessages) ReportSkippedElementLines(skipped_, fileName);
  return true;
}

bool variablentabelle::ReadVariableFile(const std::string& fileName) {
  TTextLineReader in;
  if (!in.Open(fileName)) return false;
  // Runs only after Open succeeded, so a missing file leaves the old entries in place.
  ClearAndFree();
  ClearSkipped();
  std::string line;
  while (in.Next(line)) FileParsedLine(in.LineNumber(), line, ParseVariableStarLine);
  SortItems();
  Loaded = 1;
  return true;
}

}  // namespace kvx
