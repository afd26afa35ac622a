/*
 * Turns each "*.csv" found under a source folder and its subfolders into one ".eel" file in a
 * destination folder. BuildAsteroidDatabase first checks both folders and whether the destination
 * takes files at all. For each source it reads the lines, reads the header (which may move the
 * requested period), parses the record lines, keeps those inside the period, picks a name not yet
 * used in this run and writes the file. Messages the database routines raise meanwhile go to a
 * ReasonSink, and the first one becomes the source's skip reason. DatabaseBuildSummary turns the
 * result into the text shown at the end.
 */
#include "catalogues/asteroid_database_builder.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/asteroid_database.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/save_failure.h"
#include "platform/text_encoding.h"

namespace kvx {

namespace fs = std::filesystem;

namespace {

// Keeps the messages of the database routines as the skip reason of the
// source in progress instead of showing one box per bad file.
class ReasonSink : public MessageSink {
 public:
  MessageResult Show(const std::string& text, const std::string&, MessageIcon, MessageButtons buttons) override {
    // Only the first message of a source is kept, because later ones usually follow from it;
    // answering with the default reply lets the routine go on without a box.
    if (reason.empty()) reason = text;
    return DefaultMessageReply(buttons);
  }
  std::string reason;
};

// Lowers ASCII letters only, so bytes of UTF-8 letters such as umlauts pass unchanged and count as
// different from their capitals.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

// Example: "../Eros\x01 " becomes ".._Eros_ " after the replacements, then "_Eros_ " once the
// leading dots go, then "_Eros_" once the trailing blank goes. Dots and blanks inside the name
// stay.
std::string CleanDatabaseFileName(const std::string& name) {
  std::string clean;
  clean.reserve(name.size());
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    clean.push_back(c == '/' || c == '\\' || u < 0x20 || u == 0x7F ? '_' : c);
  }
  std::size_t start = 0;
  while (start < clean.size() && (clean[start] == '.' || clean[start] == ' ')) ++start;
  clean.erase(0, start);
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  // A name made only of dots, blanks or nothing ends as "unnamed", which then goes through the
  // duplicate check like any other name.
  return clean.empty() ? std::string("unnamed") : clean;
}

TAsteroidDatabaseBuildResult BuildAsteroidDatabase(const TAsteroidDatabaseBuild& build,
                                                   const std::function<bool()>& stopRequested,
                                                   const TDatabaseBuildProgress& progress) {
  TAsteroidDatabaseBuildResult result;
  std::error_code ec;
  // The error_code keeps is_directory from throwing, so a folder that cannot be inspected counts
  // as missing.
  if (build.SourceFolder.empty() || !fs::is_directory(build.SourceFolder, ec)) {
    result.Error = std::string(ByLanguage("Das Quellverzeichnis ", "The source folder ")) + build.SourceFolder +
                   ByLanguage(" existiert nicht.", " does not exist.");
    return result;
  }
  if (build.DestinationFolder.empty() || !fs::is_directory(build.DestinationFolder, ec)) {
    result.Error = std::string(ByLanguage("Das Zielverzeichnis ", "The destination folder ")) +
                   build.DestinationFolder + ByLanguage(" existiert nicht.", " does not exist.");
    return result;
  }
  // A folder that takes no file is named once, before any work.
  const std::string anyFile = (fs::path(build.DestinationFolder) / "new.eel").string();
  TWriteError folder;
  folder.Cause = WhyNotWritable(anyFile);
  // Only a read-only folder ends the run here; any other cause is left to each file's own write,
  // where it becomes that file's skip reason.
  if (folder.Cause == TWriteFailure::FolderReadOnly) {
    result.Error = WriteFailureSentence(anyFile, folder);
    return result;
  }
  std::vector<std::string> sources;
  // The order in which the search reports the files decides which source keeps the plain name and
  // which one gets "(2)".
  SearchFilesRecursive(build.SourceFolder, "*.csv", [&sources](const std::string& path) { sources.push_back(path); });
  result.SourceCount = static_cast<int>(sources.size());

  ReasonSink reasons;
  std::set<std::string> taken;  // file names of this run, case ignored
  std::vector<std::string> lines;
  std::vector<TEelRecord> records;
  for (int number = 0; number < result.SourceCount; ++number) {
    // Checked only between sources, so a source already started is always written or skipped;
    // SourceCount still counts every source found.
    if (stopRequested && stopRequested()) {
      result.Stopped = true;
      break;
    }
    const std::string& source = sources[static_cast<std::size_t>(number)];
    if (progress) progress(number, source);
    ScopedMessageSink quiet(reasons);
    // Cleared for each source so that one source's message never becomes the reason given for the
    // next.
    reasons.reason.clear();
    const auto skip = [&](std::string reason) { result.SkippedFiles.push_back({source, std::move(reason)}); };
    if (!ReadTextFileLines(source, lines)) {
      skip(ByLanguage("Die Datei kann nicht gelesen werden.", "The file cannot be read."));
      continue;
    }
    TEelHeader header;
    // Copies, because the header reader may move them onto this source's epoch grid while the
    // build's request stays as it is for the next source.
    double jd1 = build.Jd1;
    double jd2 = build.Jd2;
    if (!ReadAsteroidDbHeader(build.UseCompleteFile ? 1 : 0, lines, header, jd1, jd2)) {
      skip(reasons.reason);
      continue;
    }
    records.clear();
    // The line parser works on its own copy, so header's First, Last and the header that is
    // written stay as read.
    TEelHeader lineHeader = header;
    TEelRecord record;
    constexpr double kEpochSlack = 1e-4;  // days; epochs are kept in tenths of a day
    // Starts at 1 so that the first line, the header, is never read as a record; lines that do not
    // parse are dropped without a skip entry.
    for (std::size_t k = 1; k < lines.size(); ++k) {
      if (!ParseAsteroidDbLine(lines[k], record, lineHeader)) continue;
      // Example: Epoch10 24510005 gives 2451000.5. The slack of 1e-4 day still keeps an epoch that
      // lies a rounding error outside First or Last.
      const double epoch = record.Epoch10 * 0.1;
      if (!build.UseCompleteFile && (epoch < header.First - kEpochSlack || epoch > header.Last + kEpochSlack)) {
        continue;
      }
      records.push_back(record);
    }
    if (records.empty()) {
      skip(ByLanguage("Kein Datensatz liegt im gewählten Zeitraum; keine Datei geschrieben.",
                      "No record lies inside the chosen period; no file written."));
      continue;
    }
    const std::string base = CleanDatabaseFileName(header.Name);
    std::string name = base;
    // Example: base "Ceres" with "ceres" already taken tries "Ceres (2)", then "Ceres (3)" and so
    // on. Only names written in this run are compared.
    for (int n = 2; taken.count(Lower(name)) != 0; ++n) name = base + " (" + std::to_string(n) + ")";
    const std::string target = (fs::path(build.DestinationFolder) / (name + ".eel")).string();
    if (!WriteEelFile(target, header, records)) {
      skip(reasons.reason);
      continue;
    }
    // The name is taken only after a successful write, so a failed write leaves it free for a
    // later source.
    taken.insert(Lower(name));
    if (name != base) result.Renamed.push_back(source + " -> " + name + ".eel");
    result.Written.push_back(target);
  }
  return result;
}

std::string DatabaseBuildSummary(const TAsteroidDatabaseBuildResult& result) {
  std::string text = std::to_string(result.Written.size()) + ByLanguage(" Dateien geschrieben", " files written") +
                     ", " + std::to_string(result.SkippedFiles.size()) + ByLanguage(" übersprungen", " skipped") +
                     (result.Stopped ? ByLanguage(" (abgebrochen)", " (stopped)") : "") + ".";
  if (!result.Renamed.empty()) {
    text += ByLanguage("\n\nUmbenannt (Name schon vergeben):", "\n\nRenamed (name already taken):");
    for (const std::string& r : result.Renamed) text += "\n" + r;
  }
  if (!result.SkippedFiles.empty()) {
    text += ByLanguage("\n\nÜbersprungen:", "\n\nSkipped:");
    std::size_t shown = 0;
    for (const auto& s : result.SkippedFiles) {
      // With 35 skipped files, 30 are listed and then "..." follows.
      if (++shown > 30) {
        text += "\n...";
        break;
      }
      text += "\n" + s.Source + ": " + s.Reason;
    }
  }
  return text;
}

}  // namespace kvx
