/*
 * Holds the data-format choices per value type and per format group, the per-slot defaults and the
 * operations on the live tables DataFormatDecimals and DataFormatKind, and reads and writes those
 * tables as a fixed-size file. EncodeDataFormatsFile lays down a length-prefixed header followed
 * by the decimals table and the kinds table. DecodeDataFormatsFile checks the header, the size and
 * each slot before it hands the tables over, and LoadDataFormatsFile applies them only after a
 * clean decode. The group operations walk every slot of one group and fit the requested value to
 * each slot's own limits, so one group setting can leave its slots with different values.
 */
#include "setup/data_formats.h"

#include <algorithm>
#include <span>

#include "core/binary_fields.h"
#include "core/name_tables.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/save_failure.h"
#include "setup/setup_file_reading.h"

namespace kvx {

namespace {

// Written as a ShortString: a length byte and these characters in a field of kHeaderCapacity
// bytes, so the header takes 41 bytes and the decimals table starts at kDecimalsOffset.
constexpr std::string_view kHeader = ":Quillox4.5000ConfigFiledatenformate";
constexpr std::size_t kHeaderCapacity = 40;
constexpr std::size_t kDecimalsOffset = 41;
constexpr std::size_t kKindsOffset = kDecimalsOffset + kFormatSlotCount;
// Ties the layout to the file size: 41 + 221 + 221 = 483. A change to the slot count that breaks
// this fails at compile time.
static_assert(kKindsOffset + kFormatSlotCount == kDataFormatsFileSize);

const TCaption kDateChoices[] = {{"Windows Kurzdatum", "Windows short date"}, {"tt.mm.jjjj", "dd.mm.yyyy"}};
const TCaption kTimeChoices[] = {{"Formatierte Uhrzeit", "Formatted time"}, {"Uhrzeit als String", "Time as string"}};
const TCaption kDecimalChoices[] = {{"Dezimalformat", "Decimals"}, {"Layout", "Layout"}};
const TCaption kAngleChoices[] = {{"Dezimalformat 0-360°", "Decimals 0-360°"},
                                  {"Layout 0-360°", "Layout 0-360°"},
                                  {"Dezimalformat 0-24h", "Decimals 0-24h"},
                                  {"Layout 0-24h", "Layout 0-24h"}};
const TCaption kMinuteChoices[] = {{"Min. und Dezimale", "Min. and decimals"}, {"Min. und Sek.", "Min. and sec."}};
const TCaption kNumberChoices[] = {{"Dezimalzahl", "Number"}, {"Layout", "Layout"}};

// Copies the first count captions of a fixed array, capped at its length N; Choices(kAngleChoices,
// 2) gives only the two 0-360° entries.
template <std::size_t N>
std::vector<TCaption> Choices(const TCaption (&items)[N], std::size_t count = N) {
  return std::vector<TCaption>(items, items + std::min(count, N));
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kFormatSlotCount; }

// The decimals `wanted` brought into the slot's own range and step.
int FitDecimals(int slot, int wanted) {
  const TDataFormatSlot& s = DataFormatSlots[static_cast<std::size_t>(slot)];
  int decimals = std::clamp(wanted, SmallestDecimals(s.valueType), static_cast<int>(s.maxDecimals));
  // Value type 1 takes even decimals only: a wanted 5, within the slot's range, becomes 4.
  if (DecimalsStep(s.valueType) == 2) decimals -= decimals % 2;
  return std::max(decimals, 0);
}

}  // namespace

const std::array<TCaption, kFormatGroupCount> FormatGroupNames = {{
    {"Rektaszension", "Right Ascension"},
    {"Deklination", "Declination"},
    {"Längen", "Longitudes"},
    {"Breiten", "Latitudes"},
    {"Distanzen (AE)", "Distances (AU)"},
    {"Winkel (phys. Ephem.)", "Angles (phys. ephem.)"},
    {"Durch-/Halbmesser", "Diameters"},
    {"Dezimalzahlen", "Decimal numbers"},
    {"Jul. Datum", "Jul. Dates"},
    {"Uhrzeiten", "Times"},
    {"Kartes. Koordinaten (AE)", "Cartes. coordinates (AU)"},
    {"Mondkoordinaten in km", "Lunar coordinates in km"},
    {"Numerische Integration", "Numerical integrations"},
}};

const std::array<TCaption, kFilterCategoryCount> FilterCategoryNames = {{
    {"Polarkoordinaten", "Polar Coordinates"},
    {"Auf/Untergang", "Rise/Set"},
    {"Physische Ephemeriden", "Physical Ephemerides"},
    {"Sonne/Mond", "Sun/Moon"},
    {"Kartesische Koordinaten", "Cartesian Coordinates"},
    {"Bahnelemente", "Orbital Elements"},
    {"Datum und Zeit", "Date and Time"},
    {"Bedeckungen, Finsternisse", "Occultation, Eclipses"},
    {"Satelliten", "Satellites"},
    {"Mond Sichtbarkeit", "Crescent Visibility"},
    {"Sonstige", "Others"},
    {"Kein Filter", "No Filter"},
}};

// The index of each returned item is the DataFormatKind number for that value type. Type 4, type 9
// and unknown types have no choices, so for those slots IsValidKind accepts only the slot's
// default format.
std::vector<TCaption> FormatChoices(int valueType) {
  switch (valueType) {
    case 0:
      return Choices(kDateChoices);
    case 1:
      return Choices(kTimeChoices);
    case 2:
    case 8:
      return Choices(kDecimalChoices);
    case 3:
      return Choices(kAngleChoices);
    case 5:
    case 6:
      return Choices(kMinuteChoices);
    case 7:
      return Choices(kNumberChoices);
    default:
      return {};
  }
}

// Group 0 offers all four angle choices, while groups 1, 2, 3 and 5 offer only the first two. Any
// group returning empty makes ApplyGroupFormat change nothing.
std::vector<TCaption> GroupFormatChoices(int group) {
  switch (group) {
    case 0:
      return Choices(kAngleChoices);
    case 1:
    case 2:
    case 3:
    case 5:
      return Choices(kAngleChoices, 2);
    case 6:
      return Choices(kMinuteChoices);
    case 9:
      return Choices(kTimeChoices);
    default:
      return {};
  }
}

bool HasDecimals(int valueType) { return valueType != 0 && valueType != 9; }
int SmallestDecimals(int valueType) { return valueType == 1 ? 2 : 0; }
int DecimalsStep(int valueType) { return valueType == 1 ? 2 : 1; }

bool IsValidKind(int slot, int kind) {
  if (!ValidSlot(slot) || kind < 0) return false;
  const TDataFormatSlot& s = DataFormatSlots[static_cast<std::size_t>(slot)];
  // A kind is accepted when it indexes one of the value type's choices or equals the slot's
  // default, so a slot whose type has no choices still accepts its default kind.
  return kind < static_cast<int>(FormatChoices(s.valueType).size()) || kind == s.defaultFormat;
}

// Starts from a value-initialised TDataFormats (all zero) and overwrites each slot that
// DataFormatSlots has with its default decimals and format.
TDataFormats DefaultDataFormats() {
  TDataFormats formats;
  for (std::size_t slot = 0; slot < DataFormatSlots.size(); ++slot) {
    formats.Decimals[slot] = DataFormatSlots[slot].defaultDecimals;
    formats.Kinds[slot] = DataFormatSlots[slot].defaultFormat;
  }
  return formats;
}

TDataFormats CurrentDataFormats() {
  TDataFormats formats;
  formats.Decimals = DataFormatDecimals;
  formats.Kinds = DataFormatKind;
  return formats;
}

void ApplyDataFormats(const TDataFormats& formats) {
  DataFormatDecimals = formats.Decimals;
  DataFormatKind = formats.Kinds;
}

void ResetSlotToDefault(int slot) {
  if (!ValidSlot(slot)) return;
  const auto k = static_cast<std::size_t>(slot);
  DataFormatDecimals[k] = DataFormatSlots[k].defaultDecimals;
  DataFormatKind[k] = DataFormatSlots[k].defaultFormat;
}

// Slots of other groups and slots without decimals (value types 0 and 9) are skipped and not
// counted. Each counted slot gets the value fitted by FitDecimals: 7 on a slot whose maxDecimals
// is 4 stores 4.
int ApplyGroupDecimals(int group, int decimals) {
  int changed = 0;
  for (int slot = 0; slot < kFormatSlotCount; ++slot) {
    const TDataFormatSlot& s = DataFormatSlots[static_cast<std::size_t>(slot)];
    if (s.group != group || !HasDecimals(s.valueType)) continue;
    DataFormatDecimals[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(FitDecimals(slot, decimals));
    ++changed;
  }
  return changed;
}

int ApplyGroupFormat(int group, int kind) {
  int changed = 0;
  // The kind is first checked against the group's choice list. Each slot then rechecks it against
  // its own value type, so a slot whose type offers fewer choices keeps its kind and is not
  // counted.
  if (kind < 0 || kind >= static_cast<int>(GroupFormatChoices(group).size())) return 0;
  for (int slot = 0; slot < kFormatSlotCount; ++slot) {
    if (DataFormatSlots[static_cast<std::size_t>(slot)].group != group || !IsValidKind(slot, kind)) continue;
    DataFormatKind[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(kind);
    ++changed;
  }
  return changed;
}

std::string EncodeDataFormatsFile(const TDataFormats& formats) {
  // The string starts as 483 zero bytes, so any byte the writer does not set stays zero.
  std::string bytes(kDataFormatsFileSize, '\0');
  FieldWriter w(std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
  w.ShortString(kHeaderCapacity, kHeader);
  w.Bytes(formats.Decimals);
  w.Bytes(formats.Kinds);
  return bytes;
}

DataFormatsFileProblem DecodeDataFormatsFile(std::string_view bytes, TDataFormats& formats, int& badSlot) {
  badSlot = -1;
  // The header is only compared when the input can hold the length byte and the text. A shorter
  // input skips this check and is reported as WrongSize, as is a file with the right header but
  // the wrong length.
  const bool headerFits = bytes.size() >= 1 + kHeader.size();
  if (headerFits &&
      (static_cast<std::uint8_t>(bytes[0]) != kHeader.size() || bytes.substr(1, kHeader.size()) != kHeader)) {
    return DataFormatsFileProblem::WrongHeader;
  }
  if (bytes.size() != kDataFormatsFileSize) return DataFormatsFileProblem::WrongSize;
  TDataFormats loaded;
  FieldReader r(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // The header's remaining capacity bytes, 37 to 40, are skipped without any check.
  r.Seek(kDecimalsOffset);
  r.Bytes(loaded.Decimals);
  r.Bytes(loaded.Kinds);
  for (int slot = 0; slot < kFormatSlotCount; ++slot) {
    const auto k = static_cast<std::size_t>(slot);
    // The upper limit is the smaller of the slot's maxDecimals and kLargestDecimals (15). Only
    // this upper bound is checked, not SmallestDecimals or the step.
    const int largest = std::min<int>(DataFormatSlots[k].maxDecimals, kLargestDecimals);
    if (loaded.Decimals[k] > largest || !IsValidKind(slot, loaded.Kinds[k])) {
      badSlot = slot;
      return DataFormatsFileProblem::BadValue;
    }
  }
  // formats is only assigned after every slot has passed, so a refused file leaves the caller's
  // tables as they were.
  formats = loaded;
  return DataFormatsFileProblem::None;
}

bool LoadDataFormatsFile(const std::string& path, TOpenedFile* seen) {
  // The file's state is taken before the read and stored in seen only when the load succeeds.
  const TOpenedFile before = TOpenedFile::Seen(path);
  std::string bytes;
  if (!ReadSetupFile(path, bytes)) return false;
  TDataFormats formats;
  int badSlot = -1;
  switch (DecodeDataFormatsFile(bytes, formats, badSlot)) {
    case DataFormatsFileProblem::None:
      ApplyDataFormats(formats);
      if (seen != nullptr) *seen = before;
      return true;
    case DataFormatsFileProblem::WrongHeader:
      ShowMessage("Dies ist keine Kandrevoltinex 4.6 Datei mit Datenformaten.",
                  "Dies ist keine Kandrevoltinex 4.6 Datei mit Datenformaten.", MessageIcon::Error);
      return false;
    case DataFormatsFileProblem::WrongSize:
      ShowIncompleteSetupFile(path, "Datei mit Datenformaten", "data formats file", bytes.size(), kDataFormatsFileSize);
      return false;
    case DataFormatsFileProblem::BadValue: {
      // DecodeDataFormatsFile always sets badSlot to a valid slot before it returns BadValue, so
      // this index is in range.
      const TDataFormatSlot& s = DataFormatSlots[static_cast<std::size_t>(badSlot)];
      ShowSetupFileProblem("Die Datei " + path + " enthält ein ungültiges Format für \"" + s.german + "\" (Größe " +
                               WholeNumberText(badSlot) + ").",
                           "The file " + path + " holds an invalid format for \"" + s.english + "\" (quantity " +
                               WholeNumberText(badSlot) + ").");
      return false;
    }
  }
  // Reached only when the decode returns a value outside the four enumerators.
  return false;
}

bool SaveDataFormatsFile(const std::string& path, TOpenedFile* seen) {
  // Encodes the live tables as they are now, not a passed-in copy, and hands the bytes to
  // SaveUserFile.
  return SaveUserFile(path, EncodeDataFormatsFile(CurrentDataFormats()), kFileWriteLead, seen);
}

}  // namespace kvx
