/*
 * Opens the planetary position files that a theory can read from, and settles which planet and
 * moon theory is installed. OpenPositionFiles first closes everything. It then handles the single
 * integration file and the set named by kPositionFileNames as two independent groups, each with
 * its own present flag; a failed open closes only its own group and shows a message. The streams,
 * their block buffers and the first and last Julian dates stay in TTheoryState until
 * ClosePositionFiles or the destructor runs. ApplyTheorySelection and CheckTheoryDateSpan read the
 * flag and the last date to fall back to the internal theory.
 */
#include "theories/theory_state.h"

#include <filesystem>
#include <system_error>

#include "platform/file_reading.h"
#include "platform/messages.h"

namespace kvx {
namespace {

bool Exists(const std::filesystem::path& path) {
  // Any error while checking, such as a missing folder, counts as absent; only a regular file
  // qualifies, so a directory of that name does not.
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Julian date of record `index` of an open file (field 0 + 2413017);
// index < 0 counts from the end (-3: the record three from the end).
bool RecordJulianDate(std::FILE* stream, std::size_t recordSize, long index, double& jd) {
  if (std::fseek(stream, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(stream);
  if (size < 0) return false;
  // The integer division drops a trailing partial record, and fewer than three whole records count
  // as a failure.
  const long records = size / static_cast<long>(recordSize);
  if (records < 3) return false;
  // With 10 records, index -3 gives record 7 and index 0 gives record 0.
  const long record = index < 0 ? records + index : index;
  if (record < 0 || record >= records) return false;
  std::uint8_t bytes[6];
  if (std::fseek(stream, record * static_cast<long>(recordSize), SEEK_SET) != 0) return false;
  // Only the first six bytes of the record are read; Real48ToDouble turns them into a day count
  // relative to kPositionFileEpoch.
  if (std::fread(bytes, 1, 6, stream) != 6) return false;
  jd = Real48ToDouble(bytes) + kPositionFileEpoch;
  return true;
}

void CloseVsp(TTheoryState& state) {
  if (state.VspStream != nullptr) std::fclose(state.VspStream);
  state.VspStream = nullptr;
  // Zeroed so that Handles and the date checks see no stale values after closing.
  state.VspBlock = {};
  state.VspFilePresent = 0;
  state.VspBlockStart = state.VspBlockEnd = 0.0;
  state.VspFirstJulianDate = state.VspLastJulianDate = 0.0;
}

void CloseVsc(TTheoryState& state) {
  for (std::FILE*& stream : state.VscStreams) {
    if (stream != nullptr) std::fclose(stream);
    stream = nullptr;
  }
  for (auto& block : state.VscBlocks) block = {};
  state.VscFilesPresent = 0;
  state.VscBlockStart = {};
  state.VscBlockEnd = {};
  state.VscLastJulianDate = 0.0;
}

// On a failed date read the stream stays open here; OpenPositionFiles then calls CloseVsp to
// release it.
bool OpenVsp(TTheoryState& state, const std::filesystem::path& path) {
  state.VspStream = OpenStreamForReading(path.string());
  if (state.VspStream == nullptr) return false;
  if (!RecordJulianDate(state.VspStream, kVspRecordSize, 0, state.VspFirstJulianDate)) return false;
  if (!RecordJulianDate(state.VspStream, kVspRecordSize, -3, state.VspLastJulianDate)) return false;
  state.VspBlock.assign(kVspBlockBytes, 0);
  return true;
}

bool OpenVsc(TTheoryState& state, const std::filesystem::path& folder) {
  // The span of the group ends where the shortest file ends: last dates of 2460000 and 2459990
  // give 2459990.
  double last = 0.0;
  for (std::size_t slot = 0; slot < kPositionFileNames.size(); ++slot) {
    state.VscBlocks[slot].assign(kVscBlockBytes, 0);
    state.VscStreams[slot] = OpenStreamForReading((folder / kPositionFileNames[slot]).string());
    // One file that fails to open or gives no date fails the whole group.
    if (state.VscStreams[slot] == nullptr) return false;
    double jd = 0.0;
    if (!RecordJulianDate(state.VscStreams[slot], kVscRecordSize, -3, jd)) return false;
    if (slot == 0 || jd < last) last = jd;
  }
  state.VscLastJulianDate = last;
  return true;
}

}  // namespace

TTheoryState::~TTheoryState() { ClosePositionFiles(*this); }

// The pointers point into this state's buffers, which CloseVsc and OpenPositionFiles reassign, so
// they must be fetched again after either call.
PositionFileHandles TTheoryState::Handles() {
  PositionFileHandles handles{};
  // Without the file group, every entry stays value-initialized.
  if (VscFilesPresent == 0) return handles;
  for (std::size_t slot = 0; slot < handles.size(); ++slot) {
    handles[slot].stream = VscStreams[slot];
    handles[slot].block = VscBlocks[slot].data();
    handles[slot].blockStart = VscBlockStart[slot].data();
    handles[slot].blockEnd = VscBlockEnd[slot].data();
  }
  return handles;
}

void ClosePositionFiles(TTheoryState& state) {
  CloseVsp(state);
  CloseVsc(state);
}

void OpenPositionFiles(TTheoryState& state, const std::string& dataFolder) {
  // Closing first keeps a reopen with another folder from mixing streams of two folders.
  ClosePositionFiles(state);
  const std::filesystem::path folder(dataFolder);

  state.VspFilePresent = Exists(folder / kIntegrationPositionFileName) ? 1 : 0;
  // The flag is set from existence alone; a failed open clears it again through CloseVsp, so
  // afterwards 1 means the file is open.
  if (state.VspFilePresent != 0 && !OpenVsp(state, folder / kIntegrationPositionFileName)) {
    CloseVsp(state);
    ShowMessage("Fehler beim Öffnen der Dateien mit Planetenpositionen (pos.vsp) für numerische Integrationen.",
                "Error while opening the files with planetary positions (pos.vsp) for numerical Integrations.",
                MessageIcon::Error);
  }

  bool all = true;
  // One missing name leaves the whole group unopened, and no message is shown for that.
  for (const char* name : kPositionFileNames) all = all && Exists(folder / name);
  state.VscFilesPresent = all ? 1 : 0;
  if (state.VscFilesPresent != 0 && !OpenVsc(state, folder)) {
    CloseVsc(state);
    ShowMessage("Fehler beim Öffnen der Dateien mit Planetenpositionen.",
                "Error while opening the files with planetary positions.", MessageIcon::Error);
  }
}

// Unknown theory codes are never offered; the internal theory always is.
bool PlanetTheoryOffered(std::uint8_t planetTheory, const TLibraryAvailability& libraries, bool positionFiles) {
  switch (planetTheory) {
    case kPlanetTheoryInternal:
      return true;
    case kPlanetTheoryVsop87D:
      return libraries.Vsop87D != 0;
    case kPlanetTheoryVsop87C:
      return libraries.Vsop87C != 0;
    case kPlanetTheoryPositionFiles:
      return positionFiles;
    default:
      return false;
  }
}

TTheorySelection ApplyTheorySelection(const TTheoryState& state, TTheorySelection requested) {
  TTheorySelection installed = requested;
  const std::uint8_t asked = requested.PlanetTheory();
  const bool files = state.VscFilesPresent != 0;
  // A theory that is not offered falls back to the position files when they are present, else to
  // the internal one. For example, VSOP87D without its library gives position files if present,
  // and internal if not. An offered theory keeps the requested byte.
  if (asked == kPlanetTheoryInternal || !PlanetTheoryOffered(asked, state.Libraries, files))
    installed.bytes[0] =
        (asked == kPlanetTheoryInternal || !files) ? kPlanetTheoryInternal : kPlanetTheoryPositionFiles;
  // The moon byte is 1 only when the Elp2000 library is available and a nonzero moon theory was
  // requested.
  installed.bytes[1] = (state.Libraries.Elp2000 != 0 && requested.MoonTheory() != 0) ? 1 : 0;
  return installed;
}

bool CheckTheoryDateSpan(std::uint8_t& databaseSwitch, std::uint8_t& mode, double jd, double positionFilesLastJd,
                         double databaseFirstJd, double databaseLastJd) {
  // Outside the covered span, position-file mode is reset to the internal theory in place, for
  // example when jd lies within 3 days of the group's last date.
  if (mode == kPlanetTheoryPositionFiles && (jd < 2415020.0 || jd > positionFilesLastJd - 3.0))
    mode = kPlanetTheoryInternal;
  if (databaseSwitch == 0) return false;
  // The database is used from 2003 days after its first date up to 3 days before its last. With a
  // first date of 2451545, jd 2453000 is below 2453548, so the switch is cleared.
  if (databaseFirstJd + 3.0 + 2000.0 <= jd && jd <= databaseLastJd - 3.0) return true;
  databaseSwitch = 0;
  return false;
}

}  // namespace kvx
