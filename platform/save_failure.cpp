#include "platform/save_failure.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>

#include "platform/busy_cursor.h"
#include "platform/globals.h"
#include "platform/messages.h"

namespace kvx {

const TSaveFailureLead kWorkbookSaveLead = {"Beim Speichern von {} ist ein Fehler aufgetreten.",
                                            "An Error occured while saving {}."};
const TSaveFailureLead kTextSaveLead = {"Fehler beim Speichern von {}.", "An error occured while saving {}.",
                                        "Datei nicht gespeichert", "Error"};
const TSaveFailureLead kFileWriteLead = {"Die Datei {} konnte nicht geschrieben werden.",
                                         "The file {} could not be written."};

namespace {

std::string WithName(const char* text, const std::string& name) {
  std::string out = text;
  if (const std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, name);
  return out;
}

// The sentence that names the cause, German and English.
std::pair<std::string, std::string> CauseSentences(const std::string& name, const TWriteError& error) {
  switch (error.Cause) {
    case TWriteFailure::FileReadOnly:
      return {"Die Datei ist schreibgeschützt und wird nicht überschrieben.",
              "The file is read-only and is not written over."};
    case TWriteFailure::FolderReadOnly: {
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
  if (error.Text.empty()) return {};
  return {"(" + error.Text + ")", "(" + error.Text + ")"};
}

}  // namespace

void ShowSaveFailure(const TSaveFailureLead& lead, const std::string& name, const TWriteError& error,
                     bool anotherName) {
  std::string german = WithName(lead.German, name);
  std::string english = WithName(lead.English, name);
  if (error.Cause == TWriteFailure::Refused) {
    // The writer's reason, in the interface language already.
    german += "\n" + error.Text;
    english += "\n" + error.Text;
  } else {
    const auto add = [&](const std::pair<std::string, std::string>& sentences) {
      if (sentences.first.empty()) return;
      german += " " + sentences.first;
      english += " " + sentences.second;
    };
    add(CauseSentences(name, error));
    if (!error.OldContents.empty()) {
      add({"Ihr alter Inhalt steht in " + error.OldContents + ".",
           "Its old contents are in " + error.OldContents + "."});
    } else if (FileStampOf(name).Exists) {
      add({"Die Datei bleibt, wie sie war.", "The file stays as it was."});
    }
    if (anotherName) add({"Bitte wählen Sie einen anderen Namen oder Ort.", "Please choose another name or place."});
  }
  ShowMessage(german, english, MessageIcon::Error, MessageButtons::Ok,
              LanguageEnglish != 0 ? lead.CaptionEnglish : lead.CaptionGerman);
}

std::string WriteFailureSentence(const std::string& name, const TWriteError& error) {
  if (error.Cause == TWriteFailure::Refused) return error.Text;
  const std::pair<std::string, std::string> sentences = CauseSentences(name, error);
  return LanguageEnglish != 0 ? sentences.second : sentences.first;
}

std::optional<std::string> SaveUnderChosenName(std::string start, const TAskName& ask, const TWriteNamed& write,
                                               const TSaveFailureLead& lead, const TNextStart& next) {
  for (;;) {
    std::optional<std::string> chosen = ask(start);
    if (!chosen) return std::nullopt;
    TWriteError error;
    error.Cause = WhyNotWritable(*chosen);
    bool written = false;
    if (error.Cause == TWriteFailure::None) {
      BusyCursorScope busy;
      written = write(*chosen, error);
    }
    if (written) return chosen;
    if (error.Cause == TWriteFailure::Refused) return std::nullopt;
    ShowSaveFailure(lead, *chosen, error, true);
    start = next(*chosen, error.Cause);
  }
}

bool AskWriteOverChangedFile(const std::string& name, bool saveAsFollows) {
  return ShowMessage(
             "Die Datei " + name +
                 " wurde seit dem Öffnen oder dem letzten Speichern von einem anderen Programm geändert. Soll "
                 "sie trotzdem überschrieben werden?\n\nBei „Nein“ bleibt die Datei, wie sie ist, und " +
                 (saveAsFollows ? "„Speichern unter“ schlägt einen neuen Namen vor." : "nichts wird gespeichert."),
             "The file " + name +
                 " was changed by another program since it was opened or last saved. Write over it all the "
                 "same?\n\nWith \"No\" the file stays as it is and " +
                 (saveAsFollows ? "\"Save as\" proposes a new name." : "nothing is saved."),
             MessageIcon::Question, MessageButtons::YesNoDefaultNo,
             LanguageEnglish != 0 ? "File changed" : "Datei geändert") == MessageResult::Yes;
}

void CheckInterruptedSave(const std::string& path) {
  const std::string copy = InterruptedSaveCopy(path);
  if (copy.empty()) return;
  // A copy whose contents could not be put back is asked about once a run.
  static std::set<std::pair<std::uint64_t, std::uint64_t>> told;
  const TFileStamp stamp = FileStampOf(copy);
  if (told.contains({stamp.Device, stamp.Inode})) return;
  if (InterruptedSaveChangedNothing(path)) {
    DropOldContentsCopy(path);
    return;
  }
  const char* caption = LanguageEnglish != 0 ? "Save interrupted" : "Speichern unterbrochen";
  const MessageResult answer = ShowMessage(
      "Das Speichern der Datei " + path +
          " wurde unterbrochen: das Programm endete, während es die Datei neu schrieb. Die Datei ist möglicherweise "
          "nur zum Teil neu geschrieben; ihr Inhalt vor diesem Speichern steht vollständig in " +
          copy +
          ".\n\nSoll dieser Inhalt zurückgeschrieben werden?\n\nBei „Ja“ erhält die Datei ihren Inhalt vor dem "
          "Speichern zurück, bei „Nein“ bleibt sie, wie sie ist. Die Kopie wird in beiden Fällen gelöscht.",
      "Saving the file " + path +
          " was interrupted: the program ended while it rewrote the file. The file may be only partly rewritten; "
          "its contents before that save are whole in " +
          copy +
          ".\n\nPut those contents back?\n\nWith \"Yes\" the file gets back its contents from before the save; "
          "with \"No\" it stays as it is. The copy is deleted either way.",
      MessageIcon::Warning, MessageButtons::YesNo, caption);
  TWriteError error;
  if (answer != MessageResult::Yes) {
    if (!DropOldContentsCopy(path)) told.insert({stamp.Device, stamp.Inode});
    return;
  }
  if (BusyCursorScope busy; PutOldContentsBack(path, error)) return;
  told.insert({stamp.Device, stamp.Inode});
  std::string german = "Der Inhalt vor dem Speichern konnte nicht in die Datei " + path + " zurückgeschrieben werden.";
  std::string english = "The contents from before the save could not be put back into the file " + path + ".";
  if (const auto [causeGerman, causeEnglish] = CauseSentences(path, error); !causeGerman.empty()) {
    german += " " + causeGerman;
    english += " " + causeEnglish;
  }
  ShowMessage(german + " Er steht weiter in " + copy + ".", english + " They stay in " + copy + ".", MessageIcon::Error,
              MessageButtons::Ok, caption);
}

TOpenedFile TOpenedFile::Seen(const std::string& name) {
  CheckInterruptedSave(name);
  return {name, SeeFile(name)};
}

bool TOpenedFile::ChangedOnDisk(const std::string& name) const {
  return !Name.empty() && SameFile(name, Name) && ChangedSince(File, name);
}

bool SaveUserFile(const std::string& name, const TSaveFailureLead& lead, TOpenedFile* opened, const TWriteFile& write,
                  bool* declined) {
  if (declined != nullptr) *declined = false;
  TWriteError error;
  error.Cause = WhyNotWritable(name);
  if (error.Cause == TWriteFailure::None) {
    if (opened != nullptr && opened->ChangedOnDisk(name) && !AskWriteOverChangedFile(name, false)) {
      if (declined != nullptr) *declined = true;
      return false;
    }
    BusyCursorScope busy;
    if (write(error)) {
      if (opened != nullptr) *opened = TOpenedFile::Written(name);
      return true;
    }
  }
  if (error.Cause != TWriteFailure::Refused) ShowSaveFailure(lead, name, error, false);
  return false;
}

bool SaveUserFile(const std::string& name, std::string_view bytes, const TSaveFailureLead& lead, TOpenedFile* opened,
                  bool* declined) {
  return SaveUserFile(
      name, lead, opened, [&](TWriteError& error) { return WriteFileReplacing(name, bytes, error, THardLinks::Keep); },
      declined);
}

}  // namespace kvx
