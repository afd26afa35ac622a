/*
 * Answers whether a help search word is a known place name, comparing lower-case keys without
 * accents. PlaceNameKey folds each two-byte UTF-8 letter from U+00C0 to U+017F through
 * kBaseLetters. TPlaceNames holds the key sets of the world cities and of the location file's
 * places. It reads each file lazily at the first question and reads the location file again
 * whenever the callback names another one. HelpPlaceNames captures one TPlaceNames in a shared_ptr
 * inside the returned callable, so the sets outlive each call and are shared by all copies.
 */
#include "app/help_place_names.h"

#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/text_encoding.h"
#include "setup/location_list.h"
#include "setup/world_cities.h"

namespace kvx {

namespace {

// The base letters of U+00C0..U+017F ('*' where a letter has none: the
// multiplication and division signs; "ß" and the ligatures are handled
// apart).
constexpr std::string_view kBaseLetters =
    "aaaaaaaceeeeiiiidnooooo*ouuuuyts"   // U+00C0..U+00DF
    "aaaaaaaceeeeiiiidnooooo*ouuuuyty"   // U+00E0..U+00FF
    "aaaaaaccccccccddddeeeeeeeeeegggg"   // U+0100..U+011F
    "gggghhhhiiiiiiiiiiiijjkkklllllll"   // U+0120..U+013F
    "lllnnnnnnnnnoooooooorrrrrrssssss"   // U+0140..U+015F
    "ssttttttuuuuuuuuuuuuwwyyyzzzzzzs";  // U+0160..U+017F
// The table holds one letter per code point from U+00C0 to U+017F, so PlaceNameKey can index it
// with point - 0xC0.
static_assert(kBaseLetters.size() == 0x180 - 0xC0);

using TNameSet = std::unordered_set<std::string>;

// Cities the world database holds under their English names, by the names
// German readers type for them: {German name, name in the database}. A
// German name counts as a city where the database holds the other.
struct TOtherCityName {
  std::string_view German;
  std::string_view Held;
};
// A German name is added only when its database name is found, so a missing cities file adds none
// of them.
constexpr TOtherCityName kGermanCityNames[] = {
    {"Algier", "Algiers"},
    {"Antwerpen", "Antwerp"},
    {"Athen", "Athens"},
    {"Bagdad", "Baghdad"},
    {"Belgrad", "Belgrade"},
    {"Bozen", "Bolzano"},
    {"Breslau", "Wroclaw"},
    {"Brügge", "Bruges"},
    {"Brüssel", "Brussels"},
    {"Bukarest", "Bucharest"},
    {"Damaskus", "Damascus"},
    {"Danzig", "Gdansk"},
    {"Dünkirchen", "Dunkirk"},
    {"Florenz", "Florence"},
    {"Genf", "Geneva"},
    {"Gent", "Ghent"},
    {"Genua", "Genoa"},
    {"Göteborg", "Gothenburg"},
    {"Hannover", "Hanover"},
    {"Havanna", "Havana"},
    {"Jekaterinburg", "Yekaterinburg"},
    {"Kairo", "Cairo"},
    {"Kapstadt", "Cape Town"},
    {"Kiew", "Kyiv"},
    {"Kischinau", "Chisinau"},
    {"Köln", "Cologne"},
    {"Kopenhagen", "Copenhagen"},
    {"Krakau", "Krakow"},
    {"Lemberg", "Lviv"},
    {"Lissabon", "Lisbon"},
    {"Lüttich", "Liege"},
    {"Luxemburg", "Luxembourg"},
    {"Luzern", "Lucerne"},
    {"Mailand", "Milan"},
    {"Mecheln", "Mechelen"},
    {"Meran", "Merano"},
    {"Moskau", "Moscow"},
    {"München", "Munich"},
    {"Neapel", "Naples"},
    {"Neuenburg", "Neuchatel"},
    {"Nimwegen", "Nijmegen"},
    {"Nizza", "Nice"},
    {"Nowosibirsk", "Novosibirsk"},
    {"Nürnberg", "Nuremberg"},
    {"Peking", "Beijing"},
    {"Prag", "Prague"},
    {"Pressburg", "Bratislava"},
    {"Rom", "Rome"},
    {"Saloniki", "Thessaloniki"},
    {"Saragossa", "Zaragoza"},
    {"Schanghai", "Shanghai"},
    {"Straßburg", "Strasbourg"},
    {"Syrakus", "Syracuse"},
    {"Taschkent", "Tashkent"},
    {"Teheran", "Tehran"},
    {"Tokio", "Tokyo"},
    {"Triest", "Trieste"},
    {"Venedig", "Venice"},
    {"Warschau", "Warsaw"},
    {"Wien", "Vienna"},
    {"Wilna", "Vilnius"},
    {"Wladiwostok", "Vladivostok"},
};

struct TPlaceNames {
  std::string DataFolder;
  std::function<std::string()> LocationFile;
  bool CitiesRead = false;
  TNameSet Cities;
  std::string PlacesFile;  // the location file whose places are held
  bool PlacesRead = false;
  TNameSet Places;

  void ReadCities() {
    // The flag is set before the open, so a missing or unreadable cities file is not tried again
    // on every question.
    CitiesRead = true;
    TCityFile file;
    if (!file.Open(DataFolder + "/" + kCitiesFileName)) return;
    // Names run from index 1 to Count() and are converted from Windows-1252 to UTF-8 before
    // keying, so they compare with the keys of typed words.
    for (std::int64_t n = 1; n <= file.Count(); ++n) Cities.insert(PlaceNameKey(Cp1252ToUtf8(file.Name(n))));
    for (const TOtherCityName& city : kGermanCityNames) {
      if (Cities.count(PlaceNameKey(city.Held)) != 0) Cities.insert(PlaceNameKey(city.German));
    }
  }
  void ReadPlaces(const std::string& fileName) {
    PlacesRead = true;
    // The name is remembered and the old places are dropped even when the new file cannot be read,
    // so switching to an unreadable file leaves no places and is not retried.
    PlacesFile = fileName;
    Places.clear();
    std::vector<std::string> lines;
    if (fileName.empty() || !ReadTextFileLines(fileName, lines)) return;
    for (const std::string& line : lines) {
      std::string name;
      TOrtdatens place;
      // Only lines that ParseLocationLine accepts add a name; the parsed place data is discarded.
      if (ParseLocationLine(line, name, place)) Places.insert(PlaceNameKey(name));
    }
  }
  bool Holds(const std::string& word) {
    if (!CitiesRead) ReadCities();
    // The callback is asked on every question so a change of location file is noticed; without a
    // callback the name is empty and no places are read.
    const std::string file = LocationFile ? LocationFile() : std::string();
    if (!PlacesRead || file != PlacesFile) ReadPlaces(file);
    const std::string key = PlaceNameKey(word);
    // An empty key never matches, so a word that folds to nothing is not taken for a place.
    return !key.empty() && (Cities.count(key) != 0 || Places.count(key) != 0);
  }
};

}  // namespace

std::string PlaceNameKey(std::string_view utf8) {
  const std::string lower = LowerCaseLatinText(utf8);
  std::string key;
  key.reserve(lower.size());
  for (std::size_t at = 0; at < lower.size(); ++at) {
    const auto c = static_cast<unsigned char>(lower[at]);
    // Lead bytes 0xC3..0xC5 start the two-byte sequences of U+00C0..U+017F; every other byte, and
    // a lead byte at the very end, is copied as it is.
    if (c < 0xC3 || c > 0xC5 || at + 1 >= lower.size()) {
      key += lower[at];
      continue;
    }
    // Decodes the pair: 0xC3 0x9F gives (0x03 << 6) | 0x1F = 0xDF, which the next branches turn
    // into "ss".
    const unsigned point = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(lower[at + 1]) & 0x3Fu);
    if (point < 0xC0 || point > 0x17F) {
      key += lower.substr(at, 2);
    } else if (point == 0xDF) {
      key += "ss";
    } else if (point == 0xC6 || point == 0xE6) {
      key += "ae";
    } else if (point == 0x152 || point == 0x153) {
      key += "oe";
    } else if (const char base = kBaseLetters[point - 0xC0]; base == '*') {
      key += lower.substr(at, 2);
    } else {
      key += base;
    }
    // Steps over the continuation byte that has just been consumed.
    ++at;
  }
  return key;
}

THelpPlaceNames HelpPlaceNames(std::string dataFolder, std::function<std::string()> locationFile) {
  // The shared_ptr lets the returned callable be copied while all copies share the same sets, read
  // once.
  auto names = std::make_shared<TPlaceNames>();
  names->DataFolder = std::move(dataFolder);
  names->LocationFile = std::move(locationFile);
  return [names](const std::string& word) { return names->Holds(word); };
}

}  // namespace kvx
