/*
 * Checks two lists of file paths, one for asteroid sources and one for destinations, and drops
 * every entry that no longer exists on disk. FromFolder reads both lists from a data folder. Each
 * Step call tests one entry of each list, and Save writes what is left back to the same two files.
 */
#include "app/asteroid_list_check.h"

#include <filesystem>
#include <istream>
#include <sstream>

#include "platform/file_reading.h"
#include "platform/safe_file_write.h"

namespace kvx {

namespace {

// Tests one entry. An entry that exists moves the index on. A missing one is erased without moving
// the index, so the next call tests the entry that took its place. A filesystem error counts as
// missing.
void TestEntry(std::vector<std::string>& list, std::size_t& index) {
  if (index >= list.size()) return;
  std::error_code error;
  if (std::filesystem::exists(list[index], error)) {
    ++index;
  } else {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

}  // namespace

std::vector<std::string> ReadAsteroidList(const std::string& path) {
  std::vector<std::string> entries;
  TInputFile in(path);
  // A file that cannot be opened gives an empty list.
  if (!in) return entries;
  std::stringstream whole;
  whole << in.rdbuf();
  std::string line;
  for (char c : whole.str()) {
    // Both CR and LF end a line, so CRLF, LF and CR files all split the same way. Blank lines are
    // never kept.
    if (c == '\r' || c == '\n') {
      if (!line.empty()) entries.push_back(line);
      line.clear();
    } else {
      line.push_back(c);
    }
  }
  if (!line.empty()) entries.push_back(line);
  return entries;
}

bool WriteAsteroidList(const std::string& path, const std::vector<std::string>& entries) {
  std::string text;
  // Every entry, the last one included, is followed by CRLF.
  for (const std::string& entry : entries) text += entry + "\r\n";
  return WriteFileReplacing(path, text);
}

TAsteroidListCheck TAsteroidListCheck::FromFolder(const std::string& dataFolder) {
  return TAsteroidListCheck(ReadAsteroidList(dataFolder + "/" + kAsteroidSourceList),
                            ReadAsteroidList(dataFolder + "/" + kAsteroidDestinationList));
}

bool TAsteroidListCheck::Step() {
  TestEntry(sources_, source_index_);
  TestEntry(destinations_, destination_index_);
  return Done();
}

int TAsteroidListCheck::Percent() const {
  const std::size_t total = sources_.size() + destinations_.size();
  if (total == 0) return 100;
  // The total shrinks as entries are erased. For example, 3 sources and 1 destination with both
  // indices at 1 gives 200 / 4 = 50.
  return static_cast<int>(100 * (source_index_ + destination_index_) / total);
}

bool TAsteroidListCheck::Save(const std::string& dataFolder) const {
  // Both lists are written before the results are combined, so a failed first write does not skip
  // the second.
  const bool sources = WriteAsteroidList(dataFolder + "/" + kAsteroidSourceList, sources_);
  const bool destinations = WriteAsteroidList(dataFolder + "/" + kAsteroidDestinationList, destinations_);
  return sources && destinations;
}

}  // namespace kvx
