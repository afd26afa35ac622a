/*
 * Turns each read failure kind into its English or German line, and turns an English line back
 * into German. Phrases keeps both texts of a kind side by side. ReadFailure fills the English text
 * with the detail. GermanReadFailure walks kKinds and splits each English phrase at its "{}". When
 * a line fits the parts before and after that mark, it fills the German phrase with whatever stood
 * between them. The size limits are written into the phrases from xlsx_limits.h on each call, so
 * both languages always carry the same number.
 */
#include "workbook/read_failure.h"

#include <array>
#include <utility>

#include "workbook/xlsx_limits.h"

namespace kvx::workbook {

namespace {

// Whole mebibytes, rounded down by the 20-bit shift: 3 × 2^20 + 5 bytes gives "3 MiB", and
// anything under 1 MiB gives "0 MiB".
std::string Mib(std::uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// English and German phrase of each failure, "{}" standing for the detail.
std::pair<std::string, std::string> Phrases(TReadFailure kind) {
  // Each pair is English first, German second. A kind whose line carries a detail has exactly one
  // "{}" in each language, and Fill and GermanReadFailure rely on there being no more than one.
  switch (kind) {
    case TReadFailure::Empty:
      return {"The file is empty.", "Die Datei ist leer."};
    case TReadFailure::NotAWorkbook:
      return {"The file is not a workbook (neither an .xlsx nor an .xls file).",
              "Die Datei ist keine Arbeitsmappe (weder eine .xlsx- noch eine .xls-Datei)."};
    case TReadFailure::NotAZip:
      return {"The file is not a zip package, as an .xlsx workbook is.",
              "Die Datei ist kein Zip-Paket, wie es eine .xlsx-Arbeitsmappe ist."};
    case TReadFailure::Truncated:
      return {"The file is cut short: the end of its zip package is missing.",
              "Die Datei ist unvollständig: das Ende ihres Zip-Pakets fehlt."};
    case TReadFailure::DamagedZip:
      return {"The zip package is damaged.", "Das Zip-Paket ist beschädigt."};
    case TReadFailure::DamagedPart:
      return {"The part {} of the zip package is damaged.", "Der Teil {} des Zip-Pakets ist beschädigt."};
    case TReadFailure::NoWorkbookPart:
      return {"The zip package holds no workbook part.", "Das Zip-Paket enthält keinen Arbeitsmappen-Teil."};
    case TReadFailure::MissingSheetPart:
      return {"The part of the sheet \"{}\" is missing.", "Der Teil des Blatts \"{}\" fehlt."};
    case TReadFailure::MissingPart:
      return {"The part {} that the cells need is missing.", "Der Teil {}, den die Zellen brauchen, fehlt."};
    case TReadFailure::BadXml:
      return {"The part {} is not well-formed XML.", "Der Teil {} ist kein wohlgeformtes XML."};
    case TReadFailure::NoSheets:
      return {"The workbook holds no sheet that can be read.", "Die Arbeitsmappe enthält kein lesbares Blatt."};
    // The limit is already text here, so the FileTooLarge, PartTooLarge and TooLarge phrases hold
    // no "{}" for it. The first two of these can only be matched by GermanReadFailure as whole
    // lines.
    case TReadFailure::FileTooLarge:
      return {"The file is larger than the limit of " + Mib(kMaxXlsxBytes) + ".",
              "Die Datei ist größer als die Grenze von " + Mib(kMaxXlsxBytes) + "."};
    case TReadFailure::PartTooLarge:
      return {"The part {} unpacks to more than the limit of " + Mib(kMaxXlsxPartBytes) + " for one part.",
              "Der Teil {} entpackt zu mehr als der Grenze von " + Mib(kMaxXlsxPartBytes) + " für einen Teil."};
    case TReadFailure::TooLarge:
      return {"The parts of the file unpack to more than the limit of " + Mib(kMaxXlsxBytes) + ".",
              "Die Teile der Datei entpacken zu mehr als der Grenze von " + Mib(kMaxXlsxBytes) + "."};
    case TReadFailure::NotAnXls:
      return {"The file is not a readable .xls workbook.", "Die Datei ist keine lesbare .xls-Arbeitsmappe."};
    case TReadFailure::ReaderStopped:
      return {"The file is damaged: reading it stopped.", "Die Datei ist beschädigt: das Lesen brach ab."};
    case TReadFailure::TooSlow:
      return {"Reading the file took longer than {} s.", "Das Lesen der Datei dauerte länger als {} s."};
    case TReadFailure::NoMemory:
      return {"Reading the file needs more memory than it may take.",
              "Das Lesen der Datei braucht mehr Speicher, als es belegen darf."};
    case TReadFailure::NoNumber:
      return {"The number cell {} holds no finite number.", "Die Zahlenzelle {} enthält keine endliche Zahl."};
    case TReadFailure::UnknownNamespace:
      return {"The part {} is written in a namespace the program does not know.",
              "Der Teil {} ist in einem Namensraum geschrieben, den das Programm nicht kennt."};
    case TReadFailure::UnknownRelationship:
      return {"The part {} is named by a relationship of a type the program does not know.",
              "Der Teil {} ist durch eine Beziehung eines Typs benannt, den das Programm nicht kennt."};
    case TReadFailure::NoRelationships:
      return {"The part {} holds no relationships in the form of the packaging format.",
              "Der Teil {} enthält keine Beziehungen in der Form des Paketformats."};
    case TReadFailure::StrictForm:
      return {"The workbook is in the strict form of Office Open XML, and its parts cannot be read in that form.",
              "Die Arbeitsmappe liegt in der strikten Form von Office Open XML vor, und ihre Teile lassen sich in "
              "dieser Form nicht lesen."};
    case TReadFailure::UnreadableParts:
      return {"The parts of the workbook do not have the form of an .xlsx workbook.",
              "Die Teile der Arbeitsmappe haben nicht die Form einer .xlsx-Arbeitsmappe."};
  }
  // Reached only by a value that is no enumerator. The empty pair makes ReadFailure return an
  // empty line.
  return {};
}

// Every enumerator appears once. GermanReadFailure tries them in this order and the first phrase a
// line fits wins, so this order decides between two phrases that a line could both fit.
constexpr std::array kKinds = {TReadFailure::Empty,
                               TReadFailure::NotAWorkbook,
                               TReadFailure::NotAZip,
                               TReadFailure::Truncated,
                               TReadFailure::DamagedZip,
                               TReadFailure::DamagedPart,
                               TReadFailure::NoWorkbookPart,
                               TReadFailure::MissingSheetPart,
                               TReadFailure::BadXml,
                               TReadFailure::NoSheets,
                               TReadFailure::FileTooLarge,
                               TReadFailure::PartTooLarge,
                               TReadFailure::TooLarge,
                               TReadFailure::NotAnXls,
                               TReadFailure::ReaderStopped,
                               TReadFailure::TooSlow,
                               TReadFailure::NoMemory,
                               TReadFailure::NoNumber,
                               TReadFailure::NoRelationships,
                               TReadFailure::StrictForm,
                               TReadFailure::UnreadableParts,
                               TReadFailure::UnknownNamespace,
                               TReadFailure::UnknownRelationship,
                               TReadFailure::MissingPart};

// Replaces only the first "{}" with the detail. A phrase without one comes back unchanged and the
// detail is dropped. Example: "Reading the file took longer than {} s." with "30" gives "Reading
// the file took longer than 30 s.".
std::string Fill(const std::string& phrase, const std::string& detail) {
  const std::size_t at = phrase.find("{}");
  return at == std::string::npos ? phrase : phrase.substr(0, at) + detail + phrase.substr(at + 2);
}

}  // namespace

// With the default empty detail, the spaces on both sides of "{}" remain side by side, as in "The
// part  of the zip package is damaged.".
std::string ReadFailure(TReadFailure kind, const std::string& detail) { return Fill(Phrases(kind).first, detail); }

// Builds both phrases of each kind afresh on every pass. A line from ReadFailure therefore matches
// as long as the phrases here and the limits in xlsx_limits.h are the same as when the line was
// made.
std::string GermanReadFailure(const std::string& english) {
  for (const TReadFailure kind : kKinds) {
    const auto [en, de] = Phrases(kind);
    const std::size_t at = en.find("{}");
    // A phrase without a detail must equal the whole line.
    if (at == std::string::npos) {
      if (english == en) return de;
      continue;
    }
    const std::string prefix = en.substr(0, at);
    const std::string suffix = en.substr(at + 2);
    // The size test keeps the prefix and suffix from overlapping on a short line, so the detail's
    // length below cannot go negative. Example: "The part xl/styles.xml is not well-formed XML."
    // fits the prefix "The part " and the suffix " is not well-formed XML.", which leaves
    // "xl/styles.xml" for the German phrase.
    if (english.size() >= prefix.size() + suffix.size() && english.compare(0, prefix.size(), prefix) == 0 &&
        english.compare(english.size() - suffix.size(), suffix.size(), suffix) == 0) {
      return Fill(de, english.substr(prefix.size(), english.size() - prefix.size() - suffix.size()));
    }
  }
  // A line that fits no phrase, such as a text of another origin, is returned in English
  // unchanged.
  return english;
}

}  // namespace kvx::workbook
