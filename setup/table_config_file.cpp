/*
 * Converts a table configuration between its in-memory form and a fixed-size byte layout, and
 * loads or saves it with messages for the user. Encoding writes, each at a fixed offset, the
 * magic, the equinox, the record through its own codec, and the two switches. Decoding checks the
 * magic, the size, the equinox and the content bytes in that order, and fills nothing until all of
 * them pass. Loading turns each decode problem into exactly one message. Saving refuses, before
 * anything is written, any value the decoder would reject.
 */
#include "setup/table_config_file.h"

#include <cmath>
#include <span>

#include "core/binary_fields.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/save_failure.h"
#include "setup/setup_file_reading.h"

namespace kvx {

namespace {

constexpr std::string_view kMagic = "bQuillox4.5000ConfigFile";
// Room for the magic's characters; with its length byte the field takes 27 bytes, so the equinox
// starts at 27.
constexpr std::size_t kMagicCapacity = 26;
constexpr std::size_t kEquinoxOffset = 27;
constexpr std::size_t kRecordOffset = 35;
// The two switch bytes follow the record; the static_assert checks that they are the last two
// bytes of the file.
constexpr std::size_t kSiderealOffset = kRecordOffset + kTableConfigRecordSize;
static_assert(kSiderealOffset + 2 == kTableConfigFileSize);

bool MagicMatches(std::string_view bytes) {
  // The first byte must equal the magic's length and the characters must then match; the two spare
  // bytes after them are never looked at.
  return bytes.size() >= 1 + kMagic.size() && static_cast<std::uint8_t>(bytes[0]) == kMagic.size() &&
         bytes.substr(1, kMagic.size()) == kMagic;
}

bool EquinoxStorable(double year) {
  // The bounds are inclusive: -4000.0 and 10000.0 pass, while 10000.5 and NaN do not.
  return std::isfinite(year) && year >= kEarliestEquinoxYear && year <= kLatestEquinoxYear;
}

void ShowBadEquinox(const std::string& path) {
  ShowSetupFileProblem("Das Äquinoktium in der Datei " + path + " liegt nicht zwischen -4000 und 10000.",
                       "The equinox in the file " + path + " does not lie between -4000 and 10000.");
}

}  // namespace

std::string EncodeTableConfigFile(const TTableConfigFile& file) {
  std::string bytes(kTableConfigFileSize, '\0');
  std::span<std::uint8_t> out(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  FieldWriter w(out);
  w.ShortString(kMagicCapacity, kMagic);
  w.F64(file.EquinoxYear);
  // The record is written through its own subspan, not through `w`, so the writer's position is
  // still just after the equinox; the Seek below moves it past the record.
  EncodeTableConfigRecord(file.Record, out.subspan<kRecordOffset, kTableConfigRecordSize>());
  w.Seek(kSiderealOffset);
  // Any nonzero switch is stored as 1, because the decoder refuses bytes above 1.
  w.U8(file.ApparentSiderealTime != 0 ? 1 : 0);
  w.U8(file.RiseSetAsJulianDate != 0 ? 1 : 0);
  return bytes;
}

TableConfigFileProblem DecodeTableConfigFile(std::string_view bytes, TTableConfigFile& file) {
  // Only input long enough to hold the magic can be WrongMagic; a shorter input falls through to
  // WrongSize, so a 10-byte file reports a size problem.
  if (bytes.size() >= 1 + kMagic.size() && !MagicMatches(bytes)) return TableConfigFileProblem::WrongMagic;
  if (bytes.size() != kTableConfigFileSize) return TableConfigFileProblem::WrongSize;
  std::span<const std::uint8_t> in(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  FieldReader r(in);
  // Skips the magic field, which was already compared above.
  r.Seek(kEquinoxOffset);
  const double equinox = r.F64();
  if (!EquinoxStorable(equinox)) return TableConfigFileProblem::BadEquinox;
  // Contents: used flag bytes and switches 0 or 1, title lengths within room.
  for (std::size_t b = 0; b < kUsedColumnFlagCount; ++b) {
    if (in[kRecordOffset + b] > 1) return TableConfigFileProblem::BadContent;
  }
  for (std::size_t k = 0; k < kColumnTitleCount; ++k) {
    // Each title takes kColumnTitleLength + 1 bytes, a length byte followed by the characters, so
    // this steps from one length byte to the next; only the length bytes are checked.
    if (in[kRecordOffset + kColumnTitleOffset + k * (kColumnTitleLength + 1)] > kColumnTitleLength) {
      return TableConfigFileProblem::BadContent;
    }
  }
  if (in[kSiderealOffset] > 1 || in[kSiderealOffset + 1] > 1) return TableConfigFileProblem::BadContent;
  // The result is decoded into a fresh value and moved into `file` only after every check has
  // passed, so a refused file leaves `file` as it was.
  TTableConfigFile loaded;
  loaded.EquinoxYear = equinox;
  loaded.Record = DecodeTableConfigRecord(in.subspan<kRecordOffset, kTableConfigRecordSize>());
  r.Seek(kSiderealOffset);
  loaded.ApparentSiderealTime = r.U8();
  loaded.RiseSetAsJulianDate = r.U8();
  file = std::move(loaded);
  return TableConfigFileProblem::None;
}

bool LoadTableConfigFile(const std::string& path, TTableConfigFile& file, TOpenedFile* seen) {
  // Taken before reading and handed out only after a successful decode, so a failed load leaves
  // `seen` untouched.
  const TOpenedFile before = TOpenedFile::Seen(path);
  std::string bytes;
  // A failed read ends the load here, before any decode message is shown.
  if (!ReadSetupFile(path, bytes)) return false;
  switch (DecodeTableConfigFile(bytes, file)) {
    case TableConfigFileProblem::None:
      if (seen != nullptr) *seen = before;
      return true;
    case TableConfigFileProblem::WrongMagic:
      ShowMessage("Dies ist keine Kandrevoltinex 4.6 Tabellenkonfigurationsdatei!",
                  "This is no Kandrevoltinex 4.6 Configuration file.", MessageIcon::Error, MessageButtons::Ok,
                  LanguageEnglish != 0 ? "Wrong file forma" : "Falsches Dateiformat");
      return false;
    case TableConfigFileProblem::WrongSize:
      ShowIncompleteSetupFile(path, "Tabellenkonfigurationsdatei", "table configuration file", bytes.size(),
                              kTableConfigFileSize);
      return false;
    case TableConfigFileProblem::BadEquinox:
      ShowBadEquinox(path);
      return false;
    case TableConfigFileProblem::BadContent:
      ShowSetupFileProblem("Die Datei " + path + " enthält ungültige Werte und wurde nicht geladen.",
                           "The file " + path + " holds invalid values and was not loaded.");
      return false;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

bool SaveTableConfigFile(const std::string& path, const TTableConfigFile& file, TOpenedFile* seen) {
  // What the reader would refuse is not written.
  if (!EquinoxStorable(file.EquinoxYear)) {
    ShowBadEquinox(path);
    return false;
  }
  // FirstTitleNotHeld gives the index of a title the format cannot store, or a negative number
  // when every title fits.
  if (const int slot = FirstTitleNotHeld(file.Record); slot >= 0) {
    ShowDoesNotFitFormat(ColumnTitleRefusal(file.Record, slot), "*.etd", path);
    return false;
  }
  return SaveUserFile(path, EncodeTableConfigFile(file), kFileWriteLead, seen);
}

}  // namespace kvx
