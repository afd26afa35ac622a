/*
 * Builds the two-language message boxes and texts that the catalogue readers and writers show when
 * input is cut off, malformed or empty, or a file is not saved, plus helpers that give upper-cased
 * file extensions and names. Each message hands ShowMessage a German and an English text, and
 * titles are picked with ByLanguage or the LanguageEnglish flag.
 */
#include "catalogues/list_messages.h"

#include <filesystem>

#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/save_failure.h"
#include "platform/text_encoding.h"

namespace kvx {

void ShowFileLimitMessage(int limit) {
  const std::string n = std::to_string(limit);
  ShowMessage("Es wurden nur die ersten " + n + " Datensätze eingelesen!",
              "Only the first " + n + " datasets were loaded!", MessageIcon::Information, MessageButtons::Ok,
              ByLanguage("Datei zu groß!", "File too large!"));
}

void ShowDatabaseLimitMessage(int limit) {
  const std::string n = std::to_string(limit);
  ShowMessage("Lediglich die ersten " + n + " Datensätze aus der Astorb-Datenbank wurden eingelesen!",
              "Only the first " + n + " datasets from the Astorb Database were loaded!", MessageIcon::Information,
              MessageButtons::Ok, ByLanguage("Datenbank zu groß", "Database too large"));
}

void ShowInvalidFormatWarning(const std::string& fileName) {
  ShowMessage("Die Datei " + fileName + " hat vermutlich ein ungültiges Format.",
              "The file " + fileName + " has probably an invalid format.", MessageIcon::Warning, MessageButtons::Ok,
              "Hinweis");
}

void ShowInvalidFormatError(const std::string& fileName) {
  ShowMessage("Die Datei " + fileName + " hat vermutlich ein ungültiges Format.",
              "The file " + fileName + " has probably an invalid format.", MessageIcon::Error);
}

// Returns the text instead of showing it, so the caller decides where it appears; the language is
// picked here from LanguageEnglish.
std::string NoElementsText(const std::string& fileName) {
  if (LanguageEnglish != 0) return "The file " + fileName + " holds no orbital elements.";
  return "Die Datei " + fileName + " enthält keine Bahnelemente.";
}

void ShowExtensionNotSaved(bool comets, const std::string& fileName) {
  // Only a comet save to a ".CAT" name gets the detailed warning; asteroid saves and every other
  // extension get the short notice below. SaveExtensionOf upper-cases, so "list.cat" matches too.
  if (comets && SaveExtensionOf(fileName) == ".CAT") {
    ShowMessage(
        "Kometen werden im SkyMap-Format als *.sky gespeichert, nicht als *.cat. Die Datei " + fileName +
            " wurde nicht geschrieben.",
        "Comets are saved in the SkyMap format as *.sky, not as *.cat. The file " + fileName + " was not written.",
        MessageIcon::Warning, MessageButtons::Ok, ByLanguage("Datei nicht gespeichert", "File not saved"));
    return;
  }
  ShowMessage("Datei nicht gespeichert", "File not saved", MessageIcon::Warning, MessageButtons::Ok, "Hinweis");
}

std::string SaveExtensionOf(const std::string& fileName) {
  // A dot counts only after the last '/', so "a.b/list" yields an empty string, while
  // "dir/list.cat" yields ".CAT".
  const std::size_t slash = fileName.find_last_of('/');
  const std::size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return UpperCaseText(fileName.substr(dot));
}

bool WriteElementFile(const std::string& fileName, const std::string& bytes, TOpenedFile* opened) {
  return SaveUserFile(fileName, bytes, kFileWriteLead, opened);
}

std::string UpperExtension(const std::string& path) {
  // Unlike SaveExtensionOf, this parses with std::filesystem::path, so the platform's separators
  // apply; "/x/astorb.dat" gives ".DAT".
  return UpperCaseText(std::filesystem::path(path).extension().string());
}

std::string UpperFileName(const std::string& path) {
  return UpperCaseText(std::filesystem::path(path).filename().string());
}

}  // namespace kvx
