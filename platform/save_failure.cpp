/*
 * Builds the German and English messages for a failed save and runs the save roads built on them.
 * ShowSaveFailure joins the lead (with the file name), the cause sentence from
 * WriteFailureSentences, where the old contents are or that the file stays, and the offer of
 * another name. SaveUnderChosenName loops over ask, WhyNotWritable and write until a name is
 * written, the dialog is cancelled or the writer refuses. SaveUserFile checks the name, asks
 * before writing over a file changed on disk, writes under the busy cursor and updates the
 * opened-file record. The TWriteError carries the cause set by WhyNotWritable or by the writer.
 */
#include "platform/save_failure.h"

#include <utility>

#include "platform/busy_cursor.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/write_failure_text.h"

namespace kvx {

const TSaveFailureLead kWorkbookSaveLead = {"Beim Speichern von {} ist ein Fehler aufgetreten.",
                                            "An Error occured while saving {}."};
const TSaveFailureLead kTextSaveLead = {"Fehler beim Speichern von {}.", "An error occured while saving {}.",
                                        "Datei nicht gespeichert", "Error"};
const TSaveFailureLead kFileWriteLead = {"Die Datei {} konnte nicht geschrieben werden.",
                                         "The file {} could not be written."};

namespace {

// Only the first "{}" is replaced, and a text without one gets no name: "Fehler beim Speichern von
// {}." with "a.txt" gives "Fehler beim Speichern von a.txt.".
std::string WithName(const char* text, const std::string& name) {
  std::string out = text;
  if (const std::size_t at = out.find("{}"); at != std::string::npos) out.replace(at, 2, name);
  return out;
}

}  // namespace

void ShowSaveFailure(const TSaveFailureLead& lead, const std::string& name, const TWriteError& error,
                     bool anotherName) {
  std::string german = WithName(lead.German, name);
  std::string english = WithName(lead.English, name);
  // A refusal's text goes on a line of its own, the same in both languages.
  if (error.Cause == TWriteFailure::Refused) {
    // The writer's reason, in the interface language already.
    german += "\n" + error.Text;
    english += "\n" + error.Text;
  } else {
    const auto add = [&](const std::pair<std::string, std::string>& sentences) {
      // An empty German sentence means there is nothing to add, so the English one is skipped with
      // it.
      if (sentences.first.empty()) return;
      german += " " + sentences.first;
      english += " " + sentences.second;
    };
    add(WriteFailureSentences(name, error));
    // Where old contents were kept aside, that is said instead of "stays as it was". That sentence
    // appears only when a file of this name exists now.
    if (!error.OldContents.empty()) {
      add({"Ihr alter Inhalt steht in " + error.OldContents + ".",
           "Its old contents are in " + error.OldContents + "."});
    } else if (FileStampOf(name).Exists) {
      add({"Die Datei bleibt, wie sie war.", "The file stays as it was."});
    }
    if (anotherName) add({"Bitte wählen Sie einen anderen Namen oder Ort.", "Please choose another name or place."});
  }
  // A lead without captions passes an empty caption.
  ShowMessage(german, english, MessageIcon::Error, MessageButtons::Ok,
              LanguageEnglish != 0 ? lead.CaptionEnglish : lead.CaptionGerman);
}

std::string WriteFailureSentence(const std::string& name, const TWriteError& error) {
  if (error.Cause == TWriteFailure::Refused) return error.Text;
  const std::pair<std::string, std::string> sentences = WriteFailureSentences(name, error);
  return LanguageEnglish != 0 ? sentences.second : sentences.first;
}

std::optional<std::string> SaveUnderChosenName(std::string start, const TAskName& ask, const TWriteNamed& write,
                                               const TSaveFailureLead& lead, const TNextStart& next) {
  for (;;) {
    std::optional<std::string> chosen = ask(start);
    if (!chosen) return std::nullopt;
    TWriteError error;
    // A name that may not be written is never given to `write`. The cause already in `error` then
    // drives the message below.
    error.Cause = WhyNotWritable(*chosen);
    bool written = false;
    if (error.Cause == TWriteFailure::None) {
      BusyCursorScope busy;
      written = write(*chosen, error);
    }
    if (written) return chosen;
    // A refusal ends the loop without a message. Every other cause, a WhyNotWritable one included,
    // is shown offering another name, and the dialog restarts where `next` says.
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

bool TOpenedFile::ChangedOnDisk(const std::string& name) const {
  // An empty Name means no file is open, so nothing counts as changed.
  return !Name.empty() && SameFile(name, Name) && ChangedSince(File, name);
}

bool SaveUserFile(const std::string& name, const TSaveFailureLead& lead, TOpenedFile* opened, const TWriteFile& write,
                  bool* declined) {
  if (declined != nullptr) *declined = false;
  TWriteError error;
  error.Cause = WhyNotWritable(name);
  if (error.Cause == TWriteFailure::None) {
    // `declined` tells the user's No apart from a failure: both return false, and only a No shows
    // no message.
    if (opened != nullptr && opened->ChangedOnDisk(name) && !AskWriteOverChangedFile(name, false)) {
      if (declined != nullptr) *declined = true;
      return false;
    }
    BusyCursorScope busy;
    if (write(error)) {
      // The file is seen again as written, so a later ChangedOnDisk compares against these bytes.
      if (opened != nullptr) *opened = TOpenedFile::Written(name);
      return true;
    }
  }
  // This is reached both when the name may not be written and when the write failed.
  if (error.Cause != TWriteFailure::Refused) ShowSaveFailure(lead, name, error, false);
  return false;
}

bool SaveUserFile(const std::string& name, std::string_view bytes, const TSaveFailureLead& lead, TOpenedFile* opened,
                  bool* declined) {
  // Keep: every hard-linked name of a user's file gets the new contents.
  return SaveUserFile(
      name, lead, opened, [&](TWriteError& error) { return WriteFileReplacing(name, bytes, error, THardLinks::Keep); },
      declined);
}

}  // namespace kvx
