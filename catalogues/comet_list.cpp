// The comet list's dispatcher, its own formats (".csv", ".oko") and the
// built-in list. The exchange formats are in comet_formats.cpp.
#include "catalogues/comet_list.h"

#include <sys/stat.h>

#include <cstdio>

#include "catalogues/element_lines.h"
#include "catalogues/element_write_checks.h"
#include "catalogues/foreign_lines.h"
#include "catalogues/list_messages.h"
#include "catalogues/text_line_reader.h"
#include "core/element_records.h"
#include "platform/messages.h"
#include "platform/save_failure.h"

namespace kvx {

namespace {

// The column header line. WriteOwnCsvFile writes it first, with CR LF, and ReadOwnTextFile accepts
// a first line that begins with it or with kOwnHeader.
constexpr const char* kOwnFieldLine = ":name;q;e;i;node;per; equinox;tm of per.(jd);epoche (jd);h;g";
constexpr const char* kOwnHeader = ":BAHNELEMENTE KOMETEN VAMUR EXT";

}  // namespace

TListFormat Kometentabelle::SavedAs(TElementFormat format) { return SavedFormatOf(CometFileFormats(), format); }

// If no comet format reads the file, FinishLoad calls the lambda, so the built-in comets replace
// the items.
bool Kometentabelle::Neuedateiladen(std::uint8_t& kind, const std::string& fileName, bool showMessages, int index) {
  return LoadByFormat(*this, CometFileFormats(), kind, fileName, showMessages, index, [this] { LoadBuiltInList(); });
}

void Kometentabelle::LoadBuiltInList() {
  // The built-in lines go through the same parser as own files; a line that does not parse is
  // dropped without a note.
  LoadBuiltInLines(kBuiltInCometLines,
                   [](const char* line, TCometElements& record) { return ParseCometCsvLine(line, record); });
}

int Kometentabelle::ReadOwnCsvFile(const std::string& fileName) {
  // Returns 2 when the first line starts with neither kOwnFieldLine nor kOwnHeader, so the
  // dispatcher can try the next format row.
  return ReadOwnTextFile(fileName, kOwnFieldLine, kOwnHeader, ParseCometCsvLine);
}

bool Kometentabelle::WriteOwnCsvFile(const std::string& fileName) {
  return WriteTextFile(
      fileName, std::string(kOwnFieldLine) + "\r\n", SavedAs(TElementFormat::OwnText), kCometExact, OwnCometLine,
      [](const TCometElements& e, const std::string& line, TLostFields& lost, TSaveRefusals& refusals) {
        // Each line is parsed back before anything is written, so a record whose values the text
        // form cannot hold is noted as lost or refused.
        TCometElements read;
        const TLineParse parse = ParseCometCsvLine(line, read);
        // A line that parses as blank is passed as NotRead rather than Parsed.
        return LineKeepsRecord(e, parse == TLineParse::Blank ? TForeignLineRead::NotRead : TForeignLineRead::Parsed,
                               read, kCometExact, refusals, &lost);
      });
}

bool Kometentabelle::ReadOkoFile(const std::string& fileName) {
  // Records are appended under their names through AddRecord, and ReadRecordFile sorts them once
  // at the end.
  return ReadRecordFile<kCometElementRecordSize>(
      fileName, [](const TCometElementRecordBytes& bytes) { return DecodeCometElementRecord(bytes); },
      [this](const TCometElements& record) { AddRecord(record); });
}

bool Kometentabelle::WriteOkoFile(const std::string& fileName) {
  // Each record is encoded and decoded again; its name and its values to kCometExact must survive
  // before any byte is written.
  return WriteRecordFile<kCometElementRecordSize>(
      fileName, SavedAs(TElementFormat::Binary), [](const TCometElements& e) { return EncodeCometElementRecord(e); },
      [](const TCometElementRecordBytes& bytes) { return DecodeCometElementRecord(bytes); }, kCometExact);
}

}  // namespace kvx
