/*
 * Reads and writes plain lists of file paths, one path per line, with empty entries dropped both
 * ways. It also reads only the fixed-size header of an EEL file and turns its first and last
 * epochs into a "date - date, Diff.: step" text for the observer's local time. Finally, it moves
 * the selected entries from one path list to another.
 */
#include "catalogues/asteroid_selection.h"

#include <array>
#include <cmath>
#include <istream>

#include "core/text_conversion.h"
#include "core/time_scales.h"
#include "platform/file_reading.h"
#include "platform/globals.h"
#include "platform/safe_file_write.h"
#include "platform/text_encoding.h"

namespace kvx {

// The output is cleared first, so a file that cannot be read leaves `paths` empty and returns
// false.
bool ReadSelectionList(const std::string& path, std::vector<std::string>& paths) {
  paths.clear();
  std::vector<std::string> lines;
  if (!ReadTextFileLines(path, lines)) return false;
  for (std::string& line : lines) {
    if (!line.empty()) paths.push_back(std::move(line));
  }
  return true;
}

// The whole text is built in memory and handed to WriteFileReplacing in one call, which puts its
// reason in `error` on failure.
bool WriteSelectionList(const std::string& path, const std::vector<std::string>& paths, std::string& error) {
  std::string bytes;
  for (const std::string& p : paths) {
    if (p.empty()) continue;
    bytes += p;
    bytes += "\r\n";
  }
  return WriteFileReplacing(path, bytes, error);
}

bool ReadEelHeaderOnly(const std::string& path, TEelHeader& header) {
  TInputFile in(path);
  if (!in) return false;
  std::array<std::uint8_t, kEelHeaderSize> bytes{};
  in.read(reinterpret_cast<char*>(bytes.data()), kEelHeaderSize);
  // A file shorter than kEelHeaderSize bytes is refused, and `header` is left untouched.
  if (in.gcount() != kEelHeaderSize) return false;
  header = DecodeEelHeader(bytes);
  return true;
}

namespace {

std::string EpochDateText(double jd, const TObserverRecord& observer, TPeriodDateStyle style) {
  // The copy keeps the local-time conversion below from changing the caller's observer record.
  TObserverRecord r = observer;
  // Julian day to Modified Julian Date, for example JD 2451545.0 gives MJD 51544.5.
  r.Mjd = jd - 2400000.5;
  UTToLocalTime(r);
  std::string text;
  if (style == TPeriodDateStyle::ObserverDate) {
    ObserverDateText(r, text);
  } else {
    DateToText(r.Day, r.Month, r.Year, text, IntlSeparators.Date);
  }
  return text;
}

}  // namespace

std::string EelCoveredPeriodText(const std::string& path, const TObserverRecord& observer, TPeriodDateStyle style) {
  TEelHeader header;
  if (!ReadEelHeaderOnly(path, header)) return {};
  // A damaged header must not reach the calendar routines.
  if (!MjdInDateRange(header.First - 2400000.5) || !MjdInDateRange(header.Last - 2400000.5)) return {};
  return EpochDateText(header.First, observer, style) + " - " + EpochDateText(header.Last, observer, style) +
         ", Diff.: " + std::to_string(header.Step);
}

int MoveSelectedPaths(std::vector<std::string>& from, const std::vector<bool>& selected, std::vector<std::string>& to) {
  int moved = 0;
  // The loop walks from the back, so each erase shifts only entries that were already visited.
  // Indices past the end of `selected` count as unselected. For example, from {a,b,c} with
  // {true,false,true} appends c then a to `to`, leaves {b} and returns 2.
  for (std::size_t i = from.size(); i-- > 0;) {
    if (i >= selected.size() || !selected[i]) continue;
    to.push_back(std::move(from[i]));
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
    ++moved;
  }
  return moved;
}

}  // namespace kvx
