/*
 * Turns a TWriteError into a pair of sentences, German first and English second, that name why a
 * file was not written. Six causes get fixed sentences. The read-only folder case builds its
 * sentence around the parent folder of the target. None, Refused and Other fall through to the
 * error's log text in brackets, or to two empty strings when that text is empty.
 */
#include "platform/write_failure_text.h"

#include <filesystem>

namespace kvx {

std::pair<std::string, std::string> WriteFailureSentences(const std::string& name, const TWriteError& error) {
  switch (error.Cause) {
    case TWriteFailure::FileReadOnly:
      return {"Die Datei ist schreibgeschützt und wird nicht überschrieben.",
              "The file is read-only and is not written over."};
    case TWriteFailure::FolderReadOnly: {
      // The folder is taken from the path ResolvedTarget gives for name, not from name itself;
      // parent_path of "/a/b.epf" gives "/a".
      const std::string folder = std::filesystem::path(ResolvedTarget(name)).parent_path().string();
      return {"Der Ordner " + folder + " ist schreibgeschützt: in ihm kann keine Datei gespeichert werden.",
              "The folder " + folder + " is write-protected: no file can be saved in it."};
    }
    case TWriteFailure::NoPermission:
      return {"Sie haben keine Berechtigung, diese Datei zu schreiben.", "You have no permission to write this file."};
    case TWriteFailure::DiskFull:
      return {"Auf dem Datenträger ist nicht genug Platz: er ist voll, oder Ihr Kontingent ist erschöpft.",
              "There is not enough room on the disk: it is full, or your quota is used up."};
    case TWriteFailure::FileGone:
      return {"Die Datei oder ihr Ordner ist nicht mehr da (gelöscht oder verschoben).",
              "The file or its folder is no longer there (deleted or moved)."};
    case TWriteFailure::InUse:
      return {"Möglicherweise ist eine Datei gleichen Namens bereits von einem anderen Programm geöffnet.",
              "Another program holds a file of the same name."};
    case TWriteFailure::None:
    case TWriteFailure::Refused:
    case TWriteFailure::Other:
      break;
  }
  // With no log text both sentences are empty; with log text "x" both become "(x)".
  if (error.Text.empty()) return {};
  return {"(" + error.Text + ")", "(" + error.Text + ")"};
}

}  // namespace kvx
