/*
 * Words a reader's loss counts for the user, in German or English. LineOf gives each TReadLoss
 * kind four texts: singular and plural in both languages. Each text is a kind name, a colon, and
 * what became of that kind. ReadLossNote puts a heading above one line per counted kind and adds
 * the renamed sheets to their line. ReadLossKinds keeps only the part before the colon and joins
 * the kinds into one line. Both walk the kinds in the enum's order, so that is the order the user
 * reads them in.
 */
#include "workbook/read_losses.h"

#include <string_view>

namespace kvx::workbook {

namespace {

// One kind's line: German singular and plural, English singular and
// plural, each after the count.
struct LossLine {
  // Each field points to a string literal of static storage, so a LossLine is returned and copied
  // without owning its texts. Each text is read after a count and a space, as in "2 " followed by
  // the plural.
  const char* GermanOne;
  const char* GermanMany;
  const char* EnglishOne;
  const char* EnglishMany;
};

// Within each text, the kind's name runs up to the first colon and contains none itself, because
// ReadLossKinds cuts there. For example, "truth value (TRUE/FALSE): now the number 1 or 0"
// shortens to "truth value (TRUE/FALSE)".
LossLine LineOf(TReadLoss kind) {
  switch (kind) {
    case TReadLoss::MergedRanges:
      return {"verbundener Bereich: aufgehoben, der Wert steht in der linken oberen Zelle",
              "verbundene Bereiche: aufgehoben, die Werte stehen in der linken oberen Zelle",
              "merged range: unmerged, the value kept in the top-left cell",
              "merged ranges: unmerged, the values kept in the top-left cells"};
    case TReadLoss::HiddenSheets:
      return {"ausgeblendetes Blatt: eingeblendet", "ausgeblendete Blätter: eingeblendet", "hidden sheet: shown",
              "hidden sheets: shown"};
    case TReadLoss::Booleans:
      return {"Wahrheitswert (WAHR/FALSCH): jetzt die Zahl 1 oder 0",
              "Wahrheitswerte (WAHR/FALSCH): jetzt die Zahlen 1 und 0",
              "truth value (TRUE/FALSE): now the number 1 or 0", "truth values (TRUE/FALSE): now the numbers 1 and 0"};
    case TReadLoss::ErrorValues:
      return {"Fehlerwert (#DIV/0!, #N/A, ...): jetzt sein Text", "Fehlerwerte (#DIV/0!, #N/A, ...): jetzt ihre Texte",
              "error value (#DIV/0!, #N/A, ...): now its text", "error values (#DIV/0!, #N/A, ...): now their texts"};
    case TReadLoss::FormulaValues:
      return {"Zelle mit Formel: nur ihr zuletzt berechneter Wert übernommen",
              "Zellen mit Formeln: nur ihre zuletzt berechneten Werte übernommen",
              "cell with a formula: only its last computed value kept",
              "cells with formulas: only their last computed values kept"};
    case TReadLoss::UnreadValues:
      return {"Zelle mit Formel ohne lesbaren Wert: leer", "Zellen mit Formeln ohne lesbaren Wert: leer",
              "cell with a formula whose value cannot be read: empty",
              "cells with formulas whose values cannot be read: empty"};
    case TReadLoss::TextRuns:
      return {"Text mit eigener Schrift für Teile (fett, Farbe): jetzt in der Schrift der Zelle",
              "Texte mit eigener Schrift für Teile (fett, Farbe): jetzt in der Schrift ihrer Zelle",
              "text with fonts of its own for parts of it (bold, colour): now in the font of its cell",
              "texts with fonts of their own for parts of them (bold, colour): now in the font of their cells"};
    case TReadLoss::Macros:
      return {"Makroprojekt: nicht übernommen; Speichern schreibt eine neue .xlsx-Datei",
              "Makroprojekte: nicht übernommen; Speichern schreibt eine neue .xlsx-Datei",
              "macro project: not kept; a save writes a new .xlsx file",
              "macro projects: not kept; a save writes a new .xlsx file"};
    case TReadLoss::Charts:
      return {"Diagramm: weggelassen", "Diagramme: weggelassen", "chart: left out", "charts: left out"};
    case TReadLoss::Pictures:
      return {"Bild oder Form: weggelassen", "Bilder oder Formen: weggelassen", "picture or shape: left out",
              "pictures or shapes: left out"};
    case TReadLoss::Comments:
      return {"Kommentar: weggelassen", "Kommentare: weggelassen", "comment: left out", "comments: left out"};
    case TReadLoss::DataValidations:
      return {"Gültigkeitsregel: weggelassen", "Gültigkeitsregeln: weggelassen", "data validation rule: left out",
              "data validation rules: left out"};
    case TReadLoss::ConditionalFormats:
      return {"bedingte Formatierung: weggelassen", "bedingte Formatierungen: weggelassen",
              "conditional format: left out", "conditional formats: left out"};
    case TReadLoss::Hyperlinks:
      return {"Hyperlink: weggelassen, der Zelltext bleibt", "Hyperlinks: weggelassen, die Zelltexte bleiben",
              "hyperlink: left out, the cell text stays", "hyperlinks: left out, the cell texts stay"};
    case TReadLoss::Tables:
      return {"Tabellenbereich: weggelassen, seine Zellen bleiben",
              "Tabellenbereiche: weggelassen, ihre Zellen bleiben", "table range: left out, its cells stay",
              "table ranges: left out, their cells stay"};
    case TReadLoss::PivotTables:
      return {"Pivot-Tabelle: weggelassen, ihre letzten Werte bleiben",
              "Pivot-Tabellen: weggelassen, ihre letzten Werte bleiben", "pivot table: left out, its last values stay",
              "pivot tables: left out, their last values stay"};
    case TReadLoss::DefinedNames:
      return {"Name: weggelassen", "Namen: weggelassen", "defined name: left out", "defined names: left out"};
    // Both forms speak of "their cells", because the line is about the cells of the unreadable
    // records and not about the parts themselves.
    case TReadLoss::UnreadRecords:
      return {"Teil der Datei mit Formeln, Wahrheitswerten und Fehlerwerten: nicht lesbar, ihre Zellen sind leer",
              "Teile der Datei mit Formeln, Wahrheitswerten und Fehlerwerten: nicht lesbar, ihre Zellen sind leer",
              "part of the file with formulas, truth values and error values: unreadable, their cells are empty",
              "parts of the file with formulas, truth values and error values: unreadable, their cells are empty"};
    case TReadLoss::PartsByUsualName:
      return {"Teil, den die Beziehungen der Arbeitsmappe nicht nennen: nach seinem üblichen Namen gelesen",
              "Teile, die die Beziehungen der Arbeitsmappe nicht nennen: nach ihren üblichen Namen gelesen",
              "part the workbook's relationships do not name: read by its usual name",
              "parts the workbook's relationships do not name: read by their usual names"};
    // These texts do not name the sheets. ReadLossNote appends the old and new names after
    // whichever form of this line it picks.
    case TReadLoss::SheetNames:
      return {
          "Blattname, den die Arbeitsmappe nicht halten kann (über 31 Zeichen oder bis auf Groß- und "
          "Kleinschreibung gleich einem anderen): umbenannt",
          "Blattnamen, die die Arbeitsmappe nicht halten kann (über 31 Zeichen oder bis auf Groß- und "
          "Kleinschreibung gleich einem anderen): umbenannt",
          "sheet name the workbook cannot hold (over 31 characters, or equal to another but for case): renamed",
          "sheet names the workbook cannot hold (over 31 characters, or equal to another but for case): renamed"};
    // The count inside the text follows each language's digit grouping: 32.767 in German, 32,767
    // in English.
    case TReadLoss::LongTexts:
      return {"Text über 32.767 Zeichen: wird beim Speichern als .xlsx gekürzt",
              "Texte über 32.767 Zeichen: werden beim Speichern als .xlsx gekürzt",
              "text over 32,767 characters: cut when saved as .xlsx",
              "texts over 32,767 characters: cut when saved as .xlsx"};
    case TReadLoss::Protections:
      return {"Kennwort oder Schutz der Arbeitsmappe: weggelassen, die Blätter bleiben ohne Kennwort geschützt",
              "Kennwörter oder Schutz der Arbeitsmappe: weggelassen, die Blätter bleiben ohne Kennwort geschützt",
              "password or protection of the workbook: left out, the sheets stay protected without a password",
              "passwords or protections of the workbook: left out, the sheets stay protected without a password"};
    case TReadLoss::FilterCriteria:
      return {
          "Filterkriterium (Top 10, Farbe, Symbol, Datumsgruppe, dynamisch): weggelassen, die ausgeblendeten "
          "Zeilen bleiben",
          "Filterkriterien (Top 10, Farbe, Symbol, Datumsgruppe, dynamisch): weggelassen, die ausgeblendeten "
          "Zeilen bleiben",
          "filter criterion (top 10, colour, icon, date group, dynamic): left out, the hidden rows stay",
          "filter criteria (top 10, colour, icon, date group, dynamic): left out, the hidden rows stay"};
    case TReadLoss::TabColors:
      return {"Registerfarbe aus einem Design, das die Datei nicht enthält: weggelassen",
              "Registerfarben aus einem Design, das die Datei nicht enthält: weggelassen",
              "tab colour of a theme the file does not hold: left out",
              "tab colours of a theme the file does not hold: left out"};
    case TReadLoss::CustomProperties:
      return {
          "benutzerdefinierte Dokumenteigenschaft, die kein Text, keine Zahl ihres Typs, kein Wahrheitswert und "
          "kein Datum ist: weggelassen",
          "benutzerdefinierte Dokumenteigenschaften, die keine Texte, Zahlen ihres Typs, Wahrheitswerte oder Daten "
          "sind: weggelassen",
          "custom document property that is no text, number of its type, truth value or date: left out",
          "custom document properties that are no texts, numbers of their types, truth values or dates: left out"};
  }
  // Reached only by a value that is no enumerator. The four empty texts leave only the count and a
  // space on that kind's line.
  return {"", "", "", ""};
}

}  // namespace

// Returns empty when no count is above zero, so a caller can show the note only when it has
// something to say.
std::string ReadLossNote(const TReadLosses& losses, bool english) {
  if (!losses.Any()) return {};
  std::string note = english ? "The workbook does not keep everything this file holds:"
                             : "Die Arbeitsmappe übernimmt nicht alles, was diese Datei enthält:";
  // Goes through every kind up to kReadLossKinds in enum order. Each counted kind starts a new
  // line after the heading, and counts of zero or below are skipped.
  for (int k = 0; k < kReadLossKinds; ++k) {
    const int count = losses.Counts[k];
    if (count <= 0) continue;
    const LossLine line = LineOf(static_cast<TReadLoss>(k));
    note.append("\n").append(std::to_string(count)).append(" ");
    // The singular is used only for exactly one. A MergedRanges count of 2 in English adds "\n2
    // merged ranges: unmerged, the values kept in the top-left cells".
    note.append(english ? (count == 1 ? line.EnglishOne : line.EnglishMany)
                        : (count == 1 ? line.GermanOne : line.GermanMany));
    // Only the SheetNames line goes on to list sheets. Every other kind ends here.
    if (static_cast<TReadLoss>(k) != TReadLoss::SheetNames) continue;
    // German names are set in the low-high quotes „…“, English names in straight double quotes.
    const char* open = english ? "\"" : "„";
    const char* close = english ? "\"" : "“";
    // The list is written in full and is not checked against the count. The first pair follows a
    // space, later pairs follow ", ". With {"DATEN", "Tabelle2"} in German, the line ends in
    // „DATEN“ → „Tabelle2“.
    for (std::size_t i = 0; i < losses.RenamedSheets.size(); ++i) {
      const auto& [from, to] = losses.RenamedSheets[i];
      note.append(i == 0 ? " " : ", ").append(open).append(from).append(close);
      note.append(" → ").append(open).append(to).append(close);
    }
  }
  return note;
}

// Gives the kinds without a heading and without the renamed sheets. It is empty when no count is
// above zero, and it uses the same singular rule as ReadLossNote.
std::string ReadLossKinds(const TReadLosses& losses, bool english) {
  std::string kinds;
  for (int k = 0; k < kReadLossKinds; ++k) {
    const int count = losses.Counts[k];
    if (count <= 0) continue;
    const LossLine line = LineOf(static_cast<TReadLoss>(k));
    const std::string_view text =
        english ? (count == 1 ? line.EnglishOne : line.EnglishMany) : (count == 1 ? line.GermanOne : line.GermanMany);
    if (!kinds.empty()) kinds += ", ";
    // Cuts each text at its first colon. If a text has none, find returns npos and substr keeps
    // the whole text. Example: 1 merged range and 2 hidden sheets in English give "1 merged range,
    // 2 hidden sheets".
    kinds.append(std::to_string(count)).append(" ").append(text.substr(0, text.find(':')));
  }
  return kinds;
}

}  // namespace kvx::workbook
