/*
 * Gives the setup-file loaders one way to report a file they cannot take, and reads a whole file
 * with that report when the read fails. Every message goes through ShowSetupFileProblem, so each
 * one carries the error icon and a caption chosen by LanguageEnglish.
 */
#include "setup/setup_file_reading.h"

#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/text_encoding.h"

namespace kvx {

void ShowSetupFileProblem(const std::string& german, const std::string& english) {
  ShowMessage(german, english, MessageIcon::Error, MessageButtons::Ok, LanguageEnglish != 0 ? "Error" : "Fehler");
}

void ShowIncompleteSetupFile(const std::string& path, const std::string& german, const std::string& english,
                             std::size_t size, std::size_t expected) {
  // For a 100-byte formats file the English text reads "(100 instead of 483 bytes)".
  const std::string got = WholeNumberText(static_cast<std::int64_t>(size)),
                    wanted = WholeNumberText(static_cast<std::int64_t>(expected));
  ShowSetupFileProblem(
      "Die Datei " + path + " ist keine vollständige " + german + " (" + got + " statt " + wanted + " Bytes).",
      "The file " + path + " is not a complete " + english + " (" + got + " instead of " + wanted + " bytes).");
}

bool ReadSetupFile(const std::string& path, std::string& bytes) {
  std::string error;
  // The error text from ReadFileBytes is not shown; the message names only the path.
  if (ReadFileBytes(path, bytes, error)) return true;
  ShowSetupFileProblem("Die Datei " + path + " kann nicht gelesen werden.", "The file " + path + " cannot be read.");
  return false;
}

}  // namespace kvx
