/*
 * Loads and saves the program's settings through a SettingsStore, under the Data, Settings, Files
 * and Window sections, and adds a few start-up helpers. ReadStoredSettings starts from
 * DefaultStoredSettings, so a missing key keeps a folder built from the data folder or a fixed
 * default. An integer outside its allowed range also falls back to its default.
 * WriteStoredSettings records the current asteroid folder and list count as the old values, and
 * DatabaseListChangedSinceLastRun compares against them on the next start. The integration-date
 * helpers read and write a text file holding one number per line.
 */
#include "app/settings_io.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <sstream>
#include <string_view>

#include "platform/file_reading.h"
#include "platform/messages.h"
#include "platform/number_text.h"
#include "platform/paths.h"
#include "platform/safe_file_write.h"

namespace kvx {

namespace {

// A missing value and an out-of-range value both give the fallback. Checking the range before the
// cast keeps the narrowing to 32 bits exact for the bounds used here. Example: Language with low
// 0, high 1 and fallback 1 turns a stored 5 into 1.
std::int32_t IntegerIn(SettingsStore& store, const char* section, const char* name, std::int64_t low, std::int64_t high,
                       std::int32_t fallback) {
  const std::optional<std::int64_t> value = store.ReadInteger(section, name);
  if (!value || *value < low || *value > high) return fallback;
  return static_cast<std::int32_t>(*value);
}

// Window positions may lie in -1,000,000..1,000,000 and sizes in 1..1,000,000; any other value
// reverts to the default geometry.
constexpr std::int64_t kCoordinateLimit = 1'000'000;

}  // namespace

// With dataFolder "/d": DefaultFolder is "/d/", AsteroidFolder and OldAsteroidFolder are
// "/d/Asteroids", and CitiesDatabase is "/d/cities". The two asteroid folders start equal, so
// defaults alone never look like a moved folder.
TStoredSettings DefaultStoredSettings(const std::string& dataFolder) {
  TStoredSettings s;
  s.DefaultFolder = dataFolder + "/";
  s.AsteroidFolder = dataFolder + "/Asteroids";
  s.CitiesDatabase = dataFolder + "/cities";
  s.OldAsteroidFolder = dataFolder + "/Asteroids";
  return s;
}

TStoredSettings ReadStoredSettings(SettingsStore& store, const std::string& dataFolder) {
  TStoredSettings s = DefaultStoredSettings(dataFolder);
  std::string defaultFolder = store.StringOr("Data", "DefaultFolder", s.DefaultFolder);
  // The stored folder passes through StripTrailingBackslash before one "/" is added, so
  // DefaultFolder always ends with "/".
  s.DefaultFolder = StripTrailingBackslash(defaultFolder) + "/";
  s.AsteroidFolder = store.StringOr("Data", "AsteroidFolder", s.AsteroidFolder);
  s.CitiesDatabase = store.StringOr("Data", "CitiesDatabase", s.CitiesDatabase);
  s.CurrentDatabaseAsteroid = store.StringOr("Settings", "CurrentAsteroid", "");
  s.OldAsteroidFolder = store.StringOr("Data", "OldAsteroidFolder", s.OldAsteroidFolder);
  // Stays empty when the key is missing, and DatabaseListChangedSinceLastRun then reports a
  // changed list.
  s.OldAsteroidCount = store.ReadInteger("Data", "OldAsteroidCount");
  s.FirstRun = store.BoolOr("Settings", "FirstRun", true);
  // On the first run the stored language is not read and the struct's default stays.
  if (!s.FirstRun) s.Language = static_cast<std::uint8_t>(IntegerIn(store, "Settings", "Language", 0, 1, 1));
  // Recent files may number 0..kLargestRecentFilesCount (otherwise 10); the default sheet count
  // may be 1..255 (otherwise 16).
  s.RecentFilesCount = IntegerIn(store, "Files", "nLastfiles", 0, kLargestRecentFilesCount, 10);
  s.Spreadsheet = store.BoolOr("Settings", "Spreadsheet", true);
  s.DefaultSheetNumber = IntegerIn(store, "Settings", "DefaultSheetNumber", 1, 255, 16);
  s.Warnings = store.BoolOr("Settings", "Warnings", true);
  s.TipsOfTheDay = store.BoolOr("Settings", "Tips of the day", true);
  s.ExternalApplication = store.StringOr("Settings", "ExternalApplication", "");

  TWindowSettings& w = s.Window;
  w.BreakToolbar = store.BoolOr("Window", "BreakToolbar", true);
  w.Hints = store.BoolOr("Window", "Hints", true);
  w.EditBar = store.BoolOr("Window", "Edit Bar", true);
  w.Maximized = store.BoolOr("Window", "maximized", true);
  w.X = IntegerIn(store, "Window", "x", -kCoordinateLimit, kCoordinateLimit, 0);
  w.Y = IntegerIn(store, "Window", "y", -kCoordinateLimit, kCoordinateLimit, 0);
  w.W = IntegerIn(store, "Window", "w", 1, kCoordinateLimit, 600);
  w.H = IntegerIn(store, "Window", "h", 1, kCoordinateLimit, 400);
  w.BrowserW = IntegerIn(store, "Window", "Browser w", 1, kCoordinateLimit, 590);
  w.BrowserX = IntegerIn(store, "Window", "Browser x", -kCoordinateLimit, kCoordinateLimit, 0);
  w.BrowserY = IntegerIn(store, "Window", "Browser y", -kCoordinateLimit, kCoordinateLimit, 0);
  w.BrowserH = IntegerIn(store, "Window", "Browser h", 1, kCoordinateLimit, 390);
  w.StatusBar = store.BoolOr("Window", "Status Bar", true);
  w.Toolbar = store.BoolOr("Window", "Toolbar", true);
  w.Clocks = store.BoolOr("Window", "Clocks", false);
  w.TableToolbar = store.BoolOr("Window", "Kandrevoltinexbar", false);
  return s;
}

// Writes every field except FirstRun. OldAsteroidFolder receives the current AsteroidFolder and
// OldAsteroidCount receives the given list count, so the next ReadStoredSettings sees this run's
// values as the old ones.
void WriteStoredSettings(SettingsStore& store, const TStoredSettings& s, const std::string& dataFolder,
                         std::int64_t elementListCount) {
  const TWindowSettings& w = s.Window;
  store.WriteInteger("Settings", "DefaultSheetNumber", s.DefaultSheetNumber);
  store.WriteInteger("Window", "x", w.X);
  store.WriteInteger("Window", "y", w.Y);
  store.WriteInteger("Window", "w", w.W);
  store.WriteInteger("Window", "h", w.H);
  store.WriteInteger("Files", "nLastfiles", s.RecentFilesCount);
  // Any nonzero language is stored as 1, so the 0..1 range check on reading accepts it.
  store.WriteInteger("Settings", "Language", s.Language != 0 ? 1 : 0);
  store.WriteBool("Settings", "Spreadsheet", s.Spreadsheet);
  store.WriteBool("Settings", "Warnings", s.Warnings);
  store.WriteBool("Settings", "Tips of the day", s.TipsOfTheDay);
  store.WriteBool("Window", "BreakToolbar", w.BreakToolbar);
  store.WriteString("Settings", "ExternalApplication", s.ExternalApplication);
  store.WriteString("Data", "DefaultFolder", s.DefaultFolder);
  store.WriteString("Data", "AsteroidFolder", s.AsteroidFolder);
  store.WriteString("Data", "CitiesDatabase", s.CitiesDatabase);
  store.WriteString("Settings", "CurrentAsteroid", s.CurrentDatabaseAsteroid);
  store.WriteString("Data", "OldAsteroidFolder", s.AsteroidFolder);
  store.WriteInteger("Data", "OldAsteroidCount", elementListCount);
  store.WriteBool("Window", "Hints", w.Hints);
  store.WriteBool("Window", "maximized", w.Maximized);
  store.WriteBool("Window", "Status Bar", w.StatusBar);
  store.WriteBool("Window", "Toolbar", w.Toolbar);
  store.WriteBool("Window", "Clocks", w.Clocks);
  store.WriteBool("Window", "Kandrevoltinexbar", w.TableToolbar);
  store.WriteBool("Window", "Edit Bar", w.EditBar);
  // The browser window's bounds are kept for the window that owns them.
  store.WriteInteger("Window", "Browser w", w.BrowserW);
  store.WriteInteger("Window", "Browser x", w.BrowserX);
  store.WriteInteger("Window", "Browser y", w.BrowserY);
  store.WriteInteger("Window", "Browser h", w.BrowserH);
  if (!dataFolder.empty()) store.WriteString("Data", "Path", dataFolder);
}

// True when the chosen list is not a regular file; a failed check also counts, since the error
// code is only absorbed. Also true when the old count is missing or negative, when the count
// differs, or when the asteroid folder moved. Example: old count 500, 500 elements, the same
// folder and the file present give false.
bool DatabaseListChangedSinceLastRun(const TStoredSettings& s, std::size_t elementListCount,
                                     const std::string& chosenListPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(chosenListPath, error)) return true;
  const bool sameCount = s.OldAsteroidCount && *s.OldAsteroidCount >= 0 &&
                         static_cast<std::uint64_t>(*s.OldAsteroidCount) == elementListCount;
  return !sameCount || s.OldAsteroidFolder != s.AsteroidFolder;
}

std::uint8_t AskFirstRunLanguage(SettingsStore& store) {
  static const std::string text =
      "Do you want to switch to the german version?\r\n"
      "Möchten Sie auf die deutsche Sprachversion umschalten?";
  const MessageResult answer =
      ShowMessage(text, text, MessageIcon::Question, MessageButtons::YesNoDefaultNo, "Kandrevoltinex 4.6");
  // Yes, accepting the German version, gives 0; any other answer gives 1. Both keys are written at
  // once, so a later ReadStoredSettings finds FirstRun false and reads this language.
  const std::uint8_t language = answer == MessageResult::Yes ? 0 : 1;
  store.WriteBool("Settings", "FirstRun", false);
  store.WriteInteger("Settings", "Language", language);
  return language;
}

// The set is unusable if any of the five separators is '#' or '*'.
bool SeparatorsUsable(const TIntlSeparators& separators) {
  for (const char c : {separators.Decimal, separators.List, separators.Date, separators.Time, separators.Thousands}) {
    if (c == '#' || c == '*') return false;
  }
  return true;
}

std::vector<double> ReadIntegrationDates(const std::string& path) {
  std::vector<double> dates;
  TInputFile in(path);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    if (const auto date = ReadNumber(std::string_view(line).substr(first))) dates.push_back(date->Number);
  }
  return dates;
}

bool SaveIntegrationDates(const std::string& path, const std::vector<double>& dates, std::string& error) {
  std::string text;
  char buffer[32];
  // Non-finite values are left out. The rest are written with '.' as the decimal point, one per
  // line, and the whole text replaces the file, with WriteFileReplacing's result and error passed
  // back.
  for (double jd : dates) {
    if (!std::isfinite(jd)) continue;
    text.append(buffer, ShortestNumberChars(jd, '.', buffer));
    text += '\n';
  }
  return WriteFileReplacing(path, text, error);
}

}  // namespace kvx
