/*
 * Builds a read-only listing of a file as lines of text. Element record files are decoded record
 * by record, and observation files (binary records, or the own text format) become one formatted
 * line per observation. Any other file is shown as text lines, with markup removed for ".HTM".
 * LoadFileView picks the path by the uppercased extension and reads only a bounded number of
 * bytes. Every builder adds its lines through Push, which caps the line count and sets the shared
 * TooLarge flag, and Cut, which caps line length. Failures return German and English texts with Ok
 * left false.
 */
#include "orbitdet/file_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>

#include "core/element_records.h"
#include "core/text_conversion.h"
#include "orbitdet/observation_files.h"
#include "platform/ascii_case.h"
#include "platform/file_reading.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/text_encoding.h"

namespace kvx {

namespace {

// Non-finite values show as "?". Any comma the ten-digit conversion yields becomes a point, so
// every column uses the same decimal mark.
std::string General(double x) {
  if (!std::isfinite(x)) return "?";
  std::string s = SignificantDigitsText(x, 10);
  for (char& c : s)
    if (c == ',') c = '.';
  return s;
}

// Shortens a line to at most kFileViewMaxLineLength bytes. If the byte at the limit is a UTF-8
// continuation byte (top bits 10), the cut moves back to the start of that character.
void Cut(std::string& line) {
  if (line.size() <= kFileViewMaxLineLength) return;
  // Cut at a character boundary.
  std::size_t at = kFileViewMaxLineLength;
  while (at > 0 && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) --at;
  line.resize(at);
}

// Once kFileViewMaxLines lines are held, further lines are dropped and tooLarge is set, so the
// flag marks an incomplete listing.
void Push(std::vector<std::string>& lines, std::string line, bool& tooLarge) {
  if (lines.size() >= kFileViewMaxLines) {
    tooLarge = true;
    return;
  }
  Cut(line);
  lines.push_back(std::move(line));
}

// Sexagesimal with `decimals` on the last part, rounded before the split.
std::string Sexagesimal(double value, int decimals, bool sign, int firstWidth, char separator) {
  if (!std::isfinite(value)) return "?";
  const double scale = std::pow(10.0, decimals);
  const bool negative = value < 0;
  // The value is counted in units of 10^-decimals seconds and rounded once, so carries reach
  // minutes and degrees. For example, 12.5 with one decimal gives 450000 units: 12, 30 minutes,
  // 0.0 seconds, "12:30:00.0". Likewise 0.99999 rounds to 36000 units, giving "01:00:00.0" rather
  // than 00:59:60.0.
  const double units = std::round(std::fabs(value) * 3600.0 * scale);
  // Larger counts show as "?", which keeps the cast to long long in range and the unit count exact
  // in a double.
  if (units > 1e15) return "?";
  const auto total = static_cast<long long>(units);
  const long long perMinute = static_cast<long long>(60 * scale);
  const long long perDegree = 60 * perMinute;
  const long long whole = total / perDegree;
  const long long minutes = (total % perDegree) / perMinute;
  const double seconds = static_cast<double>(total % perMinute) / scale;
  // The seconds zero-padded to two digits before the decimal point.
  std::string secondsText = FixedPointText(seconds, decimals);
  // The width is the decimals plus the point plus two digits, so 5.25 with two decimals becomes
  // "05.25".
  const std::size_t secondsWidth = static_cast<std::size_t>(decimals) + 3;
  if (secondsText.size() < secondsWidth) secondsText.insert(0, secondsWidth - secondsText.size(), '0');
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%0*lld%c%02lld%c", sign ? (negative ? "-" : "+") : "", firstWidth, whole,
                separator, minutes, separator);
  return buffer + secondsText;
}

std::vector<std::string> ObservationLines(const TObservationList& list, bool& tooLarge) {
  std::vector<std::string> lines;
  for (const TObservationEntry& entry : list) Push(lines, ObservationViewLine(entry.Obs), tooLarge);
  return lines;
}

std::string UpperExtension(const std::string& path) {
  return AsciiUpper(std::filesystem::path(path).extension().string()).substr(0, 4);
}

}  // namespace

// Fields are separated by two spaces. RA is stored in degrees and shown in hours, while the UT
// hours of the day use ':' as separator.
std::string ObservationViewLine(const tobservation& o) {
  char date[48];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", static_cast<int>(o.Day), static_cast<int>(o.Month),
                static_cast<int>(o.Year));
  std::string line = date;
  line += "  " + Sexagesimal(o.Hours, 1, false, 2, ':');
  line += "  " + Sexagesimal(o.RA / 15.0, 2, false, 2, ' ');
  line += "  " + Sexagesimal(o.Dec, 1, true, 2, ' ');
  for (double v : {o.Magnitude, o.Longitude, o.RhoCos, o.RhoSin}) line += "  " + General(v);
  line += "  " + o.Code;
  return line;
}

// Bytes short of a whole record at the end are ignored. The walk stops at the line cap and sets
// tooLarge when records are left.
std::vector<std::string> ElementRecordLines(std::string_view bytes, bool comets, bool& tooLarge) {
  std::vector<std::string> lines;
  const std::size_t size = comets ? kCometElementRecordSize : kAsteroidElementRecordSize;
  for (std::size_t at = 0; at + size <= bytes.size(); at += size) {
    if (lines.size() >= kFileViewMaxLines) {
      tooLarge = true;
      break;
    }
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data() + at);
    std::string line;
    if (comets) {
      const TCometElements e =
          DecodeCometElementRecord(std::span<const std::uint8_t, kCometElementRecordSize>(p, size));
      line = e.Name;
      for (double v : {e.PerihelionDistance, e.Eccentricity, e.Inclination, e.Node, e.Perihelion, e.Equinox,
                       e.PerihelionTime, e.H, e.G, e.Epoch})
        line += "  " + General(v);
    } else {
      const TAsteroidElements e =
          DecodeAsteroidElementRecord(std::span<const std::uint8_t, kAsteroidElementRecordSize>(p, size));
      line = e.Name;
      for (double v : {e.SemiMajorAxis, e.Eccentricity, e.Inclination, e.Node, e.Perihelion, e.MeanAnomaly,
                       e.MeanMotion, e.Equinox, e.Epoch, e.H, e.G})
        line += "  " + General(v);
    }
    Push(lines, std::move(line), tooLarge);
  }
  return lines;
}

std::vector<std::string> TextViewLines(std::string_view bytes, bool markup, bool& tooLarge) {
  std::string text = DecodeTextBytes(bytes);
  if (markup) text = RemoveMarkup(text);
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    if (lines.size() >= kFileViewMaxLines) {
      tooLarge = true;
      break;
    }
    std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string::npos) end = text.size();
    // At most a few bytes beyond the line limit are taken from each line; Push then trims the
    // slice to the limit at a character boundary.
    std::string line = text.substr(from, std::min(end - from, kFileViewMaxLineLength + 4));
    std::string shown;
    for (char c : line) {
      // NUL bytes are replaced by a visible two-byte UTF-8 mark.
      if (c == '\0')
        shown += "\xC2\xB7";
      else
        shown += c;
    }
    Push(lines, std::move(shown), tooLarge);
    from = end;
    // A CR LF pair counts as one line end, and a lone CR or LF ends one line each. So "a\r\n\nb"
    // gives "a", "", "b", and a final line end adds no empty line.
    if (from < text.size()) from += text[from] == '\r' && from + 1 < text.size() && text[from + 1] == '\n' ? 2 : 1;
  }
  return lines;
}

TFileView LoadFileView(const std::string& path) {
  TFileView view;
  std::error_code error;
  // The error_code overload reports a missing or inaccessible path as false instead of throwing.
  if (!std::filesystem::is_regular_file(path, error)) {
    view.ErrorGerman = "Die Datei " + path + " ist keine lesbare Datei.";
    view.ErrorEnglish = "The file " + path + " is not a readable file.";
    return view;
  }
  TInputFile in(path);
  if (!in) {
    view.ErrorGerman = "Die Datei " + path + " kann nicht gelesen werden.";
    view.ErrorEnglish = "The file " + path + " cannot be read.";
    return view;
  }
  // The extension is cut to four characters, so ".html" compares as ".HTM".
  const std::string ext = UpperExtension(path);
  const bool records = ext == ".OPL" || ext == ".OKO" || ext == ".OBS";
  // Element records: at most the records shown (plus one, to tell a longer
  // file); text: at most the byte limit.
  std::size_t limit = kFileViewMaxTextBytes + 1;
  // One record beyond the shown count is read. ElementRecordLines then meets the cap with a record
  // still left and sets TooLarge.
  if (ext == ".OPL") limit = (kFileViewMaxLines + 1) * kAsteroidElementRecordSize;
  if (ext == ".OKO") limit = (kFileViewMaxLines + 1) * kCometElementRecordSize;
  std::string bytes(limit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(limit));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // Only bad() counts as an error. A file shorter than the limit ends the read with eof and fail
  // set, which is the normal case here.
  if (in.bad()) {
    view.ErrorGerman = "Die Datei " + path + " kann nicht gelesen werden.";
    view.ErrorEnglish = "The file " + path + " cannot be read.";
    return view;
  }
  // One byte more than the text limit was read, so a larger size proves the file is longer than
  // what is shown.
  if (!records && bytes.size() > kFileViewMaxTextBytes) {
    bytes.resize(kFileViewMaxTextBytes);
    view.TooLarge = true;
  }
  if (ext == ".OPL" || ext == ".OKO") {
    view.Lines = ElementRecordLines(bytes, ext == ".OKO", view.TooLarge);
  } else if (ext == ".OBS") {
    TObservationList list;
    double equinoxObs = 0, equinoxElements = 0;
    TObservationReadReport report;
    if (!ReadObservationRecords(bytes, list, equinoxObs, equinoxElements, report)) {
      view.ErrorGerman = "Die Datei " + path + " ist keine gültige Beobachtungsdatei.";
      view.ErrorEnglish = "The file " + path + " is no valid observation file.";
      return view;
    }
    view.Lines = ObservationLines(list, view.TooLarge);
  } else {
    const bool markup = ext == ".HTM";
    // If such a file does not read in the own format, it falls back to the plain text listing.
    if (!markup && bytes.starts_with("varbo observations")) {
      TObservationList list;
      double equinoxObs = 0, equinoxElements = 0;
      TObservationReadReport report;
      const std::vector<std::string> lines = SplitTextLines(DecodeTextBytes(bytes));
      if (ReadOwnTextObservations(lines, list, equinoxObs, equinoxElements, report)) {
        view.Lines = ObservationLines(list, view.TooLarge);
        view.Ok = true;
        return view;
      }
    }
    view.Lines = TextViewLines(bytes, markup, view.TooLarge);
  }
  view.Ok = true;
  return view;
}

void ShowFileViewTooLarge() {
  const std::string count = std::to_string(kFileViewMaxLines);
  ShowMessage("Es wurden nur die ersten " + count + " Datensätze eingelesen!",
              "Only the first " + count + " datasets were loaded!", MessageIcon::Information, MessageButtons::Ok,
              ByLanguage("Datei zu groß!", "File too large!"));
}

}  // namespace kvx
