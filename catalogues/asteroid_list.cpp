// The asteroid list's dispatcher, its own formats (".csv", ".opl"), the
// built-in list and the exchange formats HomePlanet and SkyMap. The large
// catalogues (ASTORB, MPCORB, MPC text) are in asteroid_catalogues.cpp.
#include "catalogues/asteroid_list.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdio>

#include "catalogues/element_lines.h"
#include "catalogues/element_write_checks.h"
#include "catalogues/foreign_lines.h"
#include "catalogues/list_messages.h"
#include "catalogues/text_line_reader.h"
#include "core/element_records.h"
#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "platform/messages.h"
#include "platform/save_failure.h"
#include "platform/text_encoding.h"

namespace kvx {

namespace {

// The first line the own-text writer puts out; together with kOwnHeader it is the first line the
// own-text reader accepts.
constexpr const char* kOwnFieldLine = ":a;e;i;node;per;m;n;equinox;epoch;h;g";
constexpr const char* kOwnHeader = ":BAHNELEMENTE PLANETOIDEN VAMUR";
// Its "Mean anomaly" holds "anom" after position 0, so a file written with this header passes the
// first-line check of ReadHomePlanetCsvFile.
constexpr const char* kHomePlanetHeader =
    "Name,Magnitude H,Magnitude G,Mean anomaly,Arg. perihelion,Long. node,Inclination,Eccentricity,Semimajor "
    "axis,Epoch (MJD)";

}  // namespace

// Looks up `format`'s row in the asteroid table; each writer passes that row to its write routine.
TListFormat Planetoidentabelle::SavedAs(TElementFormat format) { return SavedFormatOf(AsteroidFileFormats(), format); }

// --- dispatcher -----------------------------------------------------------------

bool Planetoidentabelle::Neuedateiladen(std::uint8_t& kind, const std::string& fileName, bool showMessages, int index) {
  // The built-in list is handed over as the fallback that is shown when loading fails.
  return LoadByFormat(*this, AsteroidFileFormats(), kind, fileName, showMessages, index, [this] { LoadBuiltInList(); });
}

void Planetoidentabelle::LoadBuiltInList() {
  LoadBuiltInLines(kBuiltInAsteroidLines, [this](const char* line, TAsteroidElements& record) {
    return ParseAsteroidCsvLine(line, NormalizeNames != 0, record);
  });
}

// --- own text file ----------------------------------------------------------------

int Planetoidentabelle::ReadOwnCsvFile(const std::string& fileName) {
  return ReadOwnTextFile(fileName, kOwnFieldLine, kOwnHeader,
                         [this](const std::string& line, TAsteroidElements& r, const char** unusable) {
                           return ParseAsteroidCsvLine(line, NormalizeNames != 0, r, unusable);
                         });
}

bool Planetoidentabelle::WriteOwnCsvFile(const std::string& fileName) {
  const bool normalize = NormalizeNames != 0;
  // Each line written is parsed back and compared with its record at kAsteroidExact; fields that
  // do not come back go into `lost`, and lines that must not be written go into `refusals`.
  return WriteTextFile(
      fileName, std::string(kOwnFieldLine) + "\r\n", SavedAs(TElementFormat::OwnText), kAsteroidExact,
      [normalize](const TAsteroidElements& e) { return OwnAsteroidLine(e, normalize); },
      [&](const TAsteroidElements& e, const std::string& line, TLostFields& lost, TSaveRefusals& refusals) {
        TAsteroidElements read;
        const TLineParse parse = ParseAsteroidCsvLine(line, normalize, read);
        // A line that the parser sees as blank counts as not read rather than as parsed.
        return LineKeepsRecord(e, parse == TLineParse::Blank ? TForeignLineRead::NotRead : TForeignLineRead::Parsed,
                               read, kAsteroidExact, refusals, &lost);
      });
}

// --- binary ".opl" ----------------------------------------------------------------

bool Planetoidentabelle::ReadOplFile(const std::string& fileName) {
  return ReadRecordFile<kAsteroidElementRecordSize>(
      fileName, [](const TAsteroidElementRecordBytes& bytes) { return DecodeAsteroidElementRecord(bytes); },
      [this](const TAsteroidElements& record) {
        // With NormalizeNames set, the item text is the normalized designation; the record itself
        // keeps its name.
        std::string text = NormalizeNames != 0 ? NormalizeDesignation(record.Name) : record.Name;
        AppendItem(std::move(text), record);
      });
}

bool Planetoidentabelle::WriteOplFile(const std::string& fileName) {
  // Every encoded record is decoded again and compared at kAsteroidExact before the file counts as
  // written.
  return WriteRecordFile<kAsteroidElementRecordSize>(
      fileName, SavedAs(TElementFormat::Binary),
      [](const TAsteroidElements& e) { return EncodeAsteroidElementRecord(e); },
      [](const TAsteroidElementRecordBytes& bytes) { return DecodeAsteroidElementRecord(bytes); }, kAsteroidExact);
}

// --- HomePlanet 3.0 ---------------------------------------------------------------

bool Planetoidentabelle::ReadHomePlanetCsvFile(const std::string& fileName) {
  TTextLineReader in;
  if (!in.Open(fileName)) return false;
  std::string line;
  // A first line that is too long, does not start with "Name" or has no "anom" after position 0
  // returns false before ClearAndFree, so the list keeps what it held.
  if (!in.Next(line) || line.size() >= 255 || !line.starts_with("Name") || line.find("anom", 1) == std::string::npos) {
    return false;
  }
  ClearAndFree();
  ClearSkipped();
  bool more = false;
  while (in.Next(line)) {
    // Lines that are not element data are passed over without being counted as skipped.
    if (!IsElementDataLine(line)) continue;
    // The limit is checked before parsing, so the line that meets it is not read, and `more` tells
    // EndRead that the file held more.
    if (Count() >= ItemLimit) {
      more = true;
      break;
    }
    TAsteroidElements e;
    const char* field = nullptr;
    // Any result other than Parsed is recorded with its line number and the field the parser
    // named.
    if (ParseHomePlanetAsteroidLine(line, NormalizeNames != 0, e, &field) != TForeignLineRead::Parsed) {
      Skip(in.LineNumber(), line, field);
      continue;
    }
    AddRecord(e);
  }
  return EndRead(fileName, more);
}

bool Planetoidentabelle::WriteHomePlanetCsvFile(const std::string& fileName) {
  const bool normalize = NormalizeNames != 0;
  return WriteTextFile(
      fileName, std::string(kHomePlanetHeader) + "\r\n", SavedAs(TElementFormat::HomePlanet), kHomePlanetAsteroid,
      [normalize](const TAsteroidElements& e) { return HomePlanetAsteroidLine(e, normalize); },
      [&](const TAsteroidElements& e, const std::string& line, TLostFields& lost, TSaveRefusals& refusals) {
        TAsteroidElements read;
        // The parser's result goes to LineKeepsRecord unchanged, unlike the own-text check, which
        // maps Blank.
        return LineKeepsRecord(e, ParseHomePlanetAsteroidLine(line, normalize, read), read, kHomePlanetAsteroid,
                               refusals, &lost);
      });
}

// --- SkyMap -------------------------------------------------------------------------

bool Planetoidentabelle::ReadSkyMapFile(const std::string& fileName) {
  return ReadSkyMapLines(
      fileName, [this](const std::string& line, TAsteroidElements& e, std::string& itemText, const char** unusable) {
        return ParseSkyMapAsteroidLine(line, NormalizeNames != 0, e, itemText, unusable);
      });
}

bool Planetoidentabelle::WriteSkyMapFile(const std::string& fileName) {
  // SkyMap files get no header line, and each line is checked by SkyMapLineKeepsRecord.
  return WriteTextFile(
      fileName, std::string(), SavedAs(TElementFormat::SkyMap), kSkyMapAsteroid,
      [](const TAsteroidElements& e) { return SkyMapAsteroidLine(e); },
      [](const TAsteroidElements& e, const std::string& line, TLostFields& lost, TSaveRefusals& refusals) {
        return SkyMapLineKeepsRecord(e, line, refusals, lost);
      });
}

}  // namespace kvx
