/*
 * Loads the star catalogue used for occultations from a file of fixed-size little-endian records
 * and keeps the stars in an immutable TStarCatalogue. LoadStarCatalogue finds the file with any
 * letter case, checks its size, and reads it in chunks of 4096 records. It decodes each record
 * with DecodeOccultationStarRecord and copies it into a tsterndatensatz, deriving its Usable flag
 * and its name. The TStarCatalogue constructor then works out each star's ecliptic latitude. A
 * failure leaves Catalogue unset and fills the German and English error texts instead. The
 * caller's selected star index is reset when it lies beyond the loaded count.
 */
#include "eclipses/star_catalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <istream>

#include "core/angle_constants.h"
#include "core/little_endian.h"
#include "core/text_conversion.h"
#include "platform/ascii_case.h"
#include "platform/file_reading.h"
#include "platform/text_encoding.h"

namespace kvx {

TStarCatalogue::TStarCatalogue(std::uint8_t choice, std::string fileName, std::vector<tsterndatensatz> stars)
    : choice_(choice), file_name_(std::move(fileName)), stars_(std::move(stars)) {
  // Mean obliquity of B1950.0.
  const double sinEps = std::sin(23.4457889 * kDegToRad), cosEps = std::cos(23.4457889 * kDegToRad);
  for (tsterndatensatz& star : stars_) {
    const double ra = static_cast<double>(star.RightAscension) * kDegToRad;
    const double dec = static_cast<double>(star.Declination) * kDegToRad;
    // This is sin β = sin δ cos ε − cos δ sin ε sin α, with the coordinates in degrees converted
    // to radians.
    const double s = std::sin(dec) * cosEps - std::cos(dec) * sinEps * std::sin(ra);
    // The clamp keeps rounding just beyond ±1 from making asin return NaN. Stars with non-finite
    // coordinates get a latitude of 0.
    const double beta = std::asin(std::clamp(s, -1.0, 1.0)) / kDegToRad;
    star.EclipticLatitude = std::isfinite(beta) ? static_cast<float>(beta) : 0.0f;
  }
}

namespace le = little_endian;

TOccultationStarRecord DecodeOccultationStarRecord(std::span<const std::uint8_t, kOccultationStarRecordSize> in) {
  TOccultationStarRecord r;
  // Five little-endian floats at offsets 0 to 16, then a length byte at offset 20 and the raw name
  // bytes from offset 21. EncodeOccultationStarRecord writes the same layout.
  r.RightAscension = le::GetF32(&in[0]);
  r.Declination = le::GetF32(&in[4]);
  r.ProperMotionRA = le::GetF32(&in[8]);
  r.ProperMotionDec = le::GetF32(&in[12]);
  r.Magnitude100 = le::GetF32(&in[16]);
  // NameLength is stored as read; the loader limits it to the size of the name array.
  r.NameLength = in[20];
  for (std::size_t k = 0; k < kOccultationStarNameBytes; ++k) r.Name[k] = static_cast<char>(in[21 + k]);
  return r;
}

void EncodeOccultationStarRecord(const TOccultationStarRecord& r,
                                 std::span<std::uint8_t, kOccultationStarRecordSize> out) {
  le::PutF32(&out[0], r.RightAscension);
  le::PutF32(&out[4], r.Declination);
  le::PutF32(&out[8], r.ProperMotionRA);
  le::PutF32(&out[12], r.ProperMotionDec);
  le::PutF32(&out[16], r.Magnitude100);
  out[20] = r.NameLength;
  for (std::size_t k = 0; k < kOccultationStarNameBytes; ++k) out[21 + k] = static_cast<std::uint8_t>(r.Name[k]);
}

namespace {

// The usual signed integer conversion: leading blanks, an optional sign,
// at least one digit, nothing after; the value must fit 32 bits.
bool ReadsAsWholeNumber(const std::string& text, long long& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // A sign with no digits after it fails the next check, and so does a text of blanks only.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    v = v * 10 + (text[i] - '0');
    // Stopping at 2^31 keeps v from overflowing, yet still lets "-2147483648" through; the final
    // range check rejects "2147483648".
    if (v > 2147483648LL) return false;
  }
  value = negative ? -v : v;
  return value >= -2147483648LL && value <= 2147483647LL;
}

}  // namespace

std::string SaoPrefixName(const std::string& name) {
  long long value = 0;
  // Whole-number names such as "12345" become "SAO 12345". A name of "-1", or one with trailing
  // blanks or other characters, is kept unchanged.
  if (ReadsAsWholeNumber(name, value) && value != -1) return "SAO " + name;
  return name;
}

std::string FindFileIgnoringCase(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path exact = fs::path(folder) / name;
  // The exact name is tried first. After that, each directory entry is compared in ASCII
  // uppercase, and the first regular file that matches is returned.
  if (fs::is_regular_file(exact, error)) return exact.string();
  const std::string wanted = AsciiUpper(name);
  // Any error while listing stops the search, and the result is then empty.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (AsciiUpper(it->path().filename().string()) == wanted && it->is_regular_file(error)) return it->path().string();
  }
  return {};
}

const char* StarCatalogueFileName(std::uint8_t choice) {
  // Choice 1 picks the small catalogue; any other value picks the large one.
  return choice == 1 ? kSmallStarCatalogueFile : kLargeStarCatalogueFile;
}

TStarCatalogueLoad LoadStarCatalogue(const std::string& dataFolder, std::uint8_t choice, std::int32_t& selectedStar,
                                     const std::function<void(int percent)>& progress) {
  TStarCatalogueLoad result;
  const bool small = choice == 1;
  const std::string name = StarCatalogueFileName(choice);
  std::string path = FindFileIgnoringCase(dataFolder, name);
  // When no file is found, the plain joined path is used, so the opening error below names the
  // file that was looked for.
  if (path.empty()) path = (std::filesystem::path(dataFolder) / name).string();
  // Returns a copy of the result with only the error texts filled, so Catalogue stays empty on
  // every failure.
  auto fail = [&](const std::string& german, const std::string& english) {
    result.ErrorGerman = german;
    result.ErrorEnglish = english;
    return result;
  };

  TInputFile in(path);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!in || error) {
    return fail("Der Sternkatalog " + path + " kann nicht geöffnet werden.",
                "The star catalogue " + path + " cannot be opened.");
  }
  if (size == 0) {
    return fail("Der Sternkatalog " + path + " ist leer.", "The star catalogue " + path + " is empty.");
  }
  if (size % kOccultationStarRecordSize != 0) {
    return fail("Der Sternkatalog " + path + " ist beschädigt: seine Größe ist kein Vielfaches von 32 Byte.",
                "The star catalogue " + path + " is damaged: its size is not a multiple of 32 bytes.");
  }
  const std::size_t count = size / kOccultationStarRecordSize;
  if (count > 0x7fffffffU) {
    return fail("Der Sternkatalog " + path + " ist zu groß.", "The star catalogue " + path + " is too large.");
  }
  // An index equal to the count is kept; only a larger one becomes -1.
  if (selectedStar > static_cast<std::int32_t>(count)) selectedStar = -1;

  std::vector<tsterndatensatz> stars;
  stars.reserve(count);
  std::vector<std::uint8_t> buffer(kOccultationStarRecordSize * 4096);
  std::size_t done = 0;
  while (done < count) {
    const std::size_t chunk = std::min<std::size_t>(count - done, 4096);
    // Reads whole records, at most 4096 at a time, into the same buffer. A short read means the
    // file ended early or failed to read, and the load is abandoned.
    in.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(chunk * kOccultationStarRecordSize));
    if (static_cast<std::size_t>(in.gcount()) != chunk * kOccultationStarRecordSize) {
      return fail("Der Sternkatalog " + path + " kann nicht bis zum Ende gelesen werden.",
                  "The star catalogue " + path + " cannot be read to its end.");
    }
    for (std::size_t k = 0; k < chunk; ++k) {
      const auto record = DecodeOccultationStarRecord(std::span<const std::uint8_t, kOccultationStarRecordSize>(
          &buffer[k * kOccultationStarRecordSize], kOccultationStarRecordSize));
      tsterndatensatz star;
      star.RightAscension = record.RightAscension;
      star.Declination = record.Declination;
      star.ProperMotionRA = record.ProperMotionRA;
      star.ProperMotionDec = record.ProperMotionDec;
      star.Magnitude100 = record.Magnitude100;
      // Records with a non-finite value are still loaded, but only marked as not usable.
      star.Usable = std::isfinite(star.RightAscension) && std::isfinite(star.Declination) &&
                    std::isfinite(star.ProperMotionRA) && std::isfinite(star.ProperMotionDec) &&
                    std::isfinite(star.Magnitude100);
      const std::size_t length = std::min<std::size_t>(record.NameLength, kOccultationStarNameBytes);
      std::string text(record.Name.data(), length);
      if (small) {
        text = RemoveBlanks(text);
        // In the small catalogue, names have their spaces removed and are cut to 8 bytes before
        // the SAO prefix is added.
        if (text.size() > 8) text.resize(8);
      }
      star.Name = SaoPrefixName(Cp1252ToUtf8(text));
      stars.push_back(std::move(star));
      const std::size_t index = done + k + 1;
      // Progress is reported every 500 records: with 2000 records the reports are 25, 50, 75 and
      // 100 percent.
      if (progress && index % 500 == 0) progress(static_cast<int>(index * 100 / count));
    }
    done += chunk;
  }
  // Any choice other than 1 is stored as 2, matching the file that StarCatalogueFileName picked.
  result.Catalogue = std::make_shared<const TStarCatalogue>(small ? 1 : 2, path, std::move(stars));
  return result;
}

}  // namespace kvx
