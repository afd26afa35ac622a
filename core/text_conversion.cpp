/*
 * Converts between numbers and the texts shown to the user or written to files. Angles and times
 * arrive as fixed-point texts such as "12.3045", where two digits of minutes and then of seconds
 * follow the point. The marking routines turn that point into hour, degree, minute and second
 * marks. They edit the Windows-1252 form by 1-based positions through Pos, InsertAt and DeleteAt,
 * so the degree mark takes a single position. FormatFixedImpl does the rounding for the number
 * texts, and the reading routines pass their text to ReadNumber or ReadLongNumber with a
 * TNumberSyntax. Minor-planet designations are padded to five digits, and CheckTextFileFormat
 * offers to rewrite a file whose first line is too long.
 */
#include "core/text_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <istream>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/file_reading.h"
#include "platform/globals.h"
#include "platform/messages.h"
#include "platform/save_failure.h"
#include "platform/text_encoding.h"

namespace kvx {

namespace {

// Marks in Windows-1252, the single-byte form in which the positions of the
// marking routines are counted; [mark][0 = time, 1 = arc].
constexpr const char* kMarks[3][2] = {{"h", "\xB0"}, {"m", "'"}, {"s", "''"}};
// One byte in Windows-1252, so it can be written straight into a work string by index.
constexpr char kDegreeMark = '\xB0';

// Any nonzero flag selects the arc marks (degree, ' and ''), and zero selects the time marks h, m
// and s.
int MarkIndex(std::uint8_t flag) { return flag != 0 ? 1 : 0; }

// 1-based position of `what` in s, 0 when absent (as the classic Pos).
std::size_t Pos(const std::string& s, const std::string& what, std::size_t from = 0) {
  std::size_t i = s.find(what, from);
  // `from` is a 0-based start for find, but the result is 1-based: Pos("12.5", ".") is 3.
  return i == std::string::npos ? 0 : i + 1;
}

// Inserts at 1-based position `index`; beyond the end appends.
void InsertAt(std::string& s, const std::string& what, std::size_t index) {
  // The index is clamped rather than rejected: 0 acts as 1, and on a 4-character string any index
  // from 5 up appends.
  if (index < 1) index = 1;
  if (index > s.size() + 1) index = s.size() + 1;
  s.insert(index - 1, what);
}

void DeleteAt(std::string& s, std::size_t index, std::size_t count) {
  // An index outside the string deletes nothing; erase itself cuts a count that runs past the end.
  if (index < 1 || index > s.size()) return;
  s.erase(index - 1, count);
}

std::string Sep(char c) { return std::string(1, c); }

// Runs a marking edit on the Windows-1252 form of the text (so that the
// degree mark occupies one position) and returns UTF-8.
template <class Edit>
std::string MarkEdit(const std::string& text, Edit edit) {
  // The Windows-1252 form keeps the degree mark at one byte, so the offsets p+3 and p+6 in the
  // edits land on the same digits whether or not a mark has been inserted.
  std::string work = Utf8ToCp1252(text);
  std::size_t p = Pos(work, ".");
  // Only a text with a "." is edited; any other text comes back unchanged in its UTF-8 form.
  if (p == 0) return text;
  // p is the 1-based position of the first point, so s[p - 1] is the point itself.
  edit(work, p);
  return Cp1252ToUtf8(work);
}

std::string ReplaceFirst(const std::string& text, char from, const std::string& to) {
  std::string s = text;
  std::size_t i = s.find(from);
  if (i != std::string::npos) s.replace(i, 1, to);
  return s;
}

// Rounds the exact decimal expansion of |x| half away from zero. The digits
// are worked on in one buffer: every number of the element files and tables
// passes through here.
template <class Real>
std::string FormatFixedImpl(Real x, int width, int decimals) {
  // Non-finite values skip rounding and give "NAN", "INF" or "-INF", padded on the left to `width`
  // but never cut.
  if (decimals < 0) decimals = 0;
  if (!std::isfinite(static_cast<double>(x))) {
    std::string t = std::isnan(static_cast<double>(x)) ? "NAN" : (x < 0 ? "-INF" : "INF");
    return t.size() < static_cast<std::size_t>(std::max(width, 0))
               ? std::string(static_cast<std::size_t>(width) - t.size(), ' ') + t
               : t;
  }
  // signbit also catches -0.0 and tiny negatives; their minus sign is dropped further on when
  // every kept digit is zero.
  const bool negative = std::signbit(static_cast<double>(x));
  Real a = negative ? -x : x;
  // Enough digits to see the exact binary value well past the rounding digit.
  const int extra = 30;
  char quick[512];
  std::vector<char> large;
  const char* digits = quick;
  std::size_t length = 0;
  // The exact expansion by std::to_chars (never the C library's locale);
  // a buffer of its own for huge values or many decimals.
  auto r = std::to_chars(quick, quick + sizeof quick, a, std::chars_format::fixed, decimals + extra);
  // to_chars reports an error when 512 bytes are too few, for example for huge values or many
  // decimals; the retry has room for the integer digits as well as the decimals.
  if (r.ec != std::errc()) {
    large.resize(static_cast<std::size_t>(decimals + extra + 5100));
    r = std::to_chars(large.data(), large.data() + large.size(), a, std::chars_format::fixed, decimals + extra);
    digits = large.data();
  }
  length = static_cast<std::size_t>(r.ptr - digits);
  // The printed precision always gives a point.
  const std::string_view printed(digits, length);
  // `intDigits` counts the integer digits as printed, not counting the carry place added below.
  const std::size_t point = printed.find('.');
  std::size_t intDigits = point;
  const std::string_view fraction = printed.substr(point + 1);
  const std::size_t kept = static_cast<std::size_t>(decimals);
  // One leading place for a carry out of the integer digits.
  std::string number;
  number.reserve(intDigits + kept + 1);
  number.push_back('0');
  number.append(printed.substr(0, intDigits));
  number.append(fraction.substr(0, kept));
  // fraction[kept] is the first dropped digit and always exists, because 30 more decimals were
  // printed. Since it comes from the exact binary value, 2.675 with 2 decimals is stored as
  // 2.67499999… and gives "2.67", not "2.68".
  if (fraction[kept] >= '5') {
    // The carry can stop at the leading '0' at the latest. For example, 9.996 with 2 decimals
    // gives "0999", which becomes "1000".
    std::size_t i = number.size() - 1;
    while (number[i] == '9') number[i--] = '0';
    ++number[i];
  }
  std::size_t first = 1;
  // A carry reached the leading place, so it becomes a printed digit: "1000" is output as "10.00".
  if (number[0] != '0') {
    first = 0;
    ++intDigits;  // one more integer digit
  }
  const bool allZero = number.find_first_not_of('0', first) == std::string::npos;
  const bool minus = negative && !allZero;
  // The printed length is the digits plus the point plus the minus sign. It is used only to pad on
  // the left up to `width`, and a longer text is never cut.
  const std::size_t size = (number.size() - first) + (decimals > 0 ? 1 : 0) + (minus ? 1 : 0);
  std::string result;
  result.reserve(std::max(size, static_cast<std::size_t>(std::max(width, 0))));
  if (static_cast<int>(size) < width) result.append(static_cast<std::size_t>(width) - size, ' ');
  if (minus) result.push_back('-');
  result.append(number, first, intDigits);
  if (decimals > 0) {
    result.push_back('.');
    result.append(number, first + intDigits, kept);
  }
  return result;
}

// The text after its leading blanks and tabs.
std::string_view AfterLeadingBlanks(const std::string& text) {
  std::string_view rest(text);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  return rest;
}

// A number with "." as decimal mark and no grouping; `bareMark`: "5." and
// "5.e3" are numbers.
TNumberSyntax PointSyntax(bool bareMark) {
  // Only BareMark is set here; every other field keeps the default of TNumberSyntax.
  TNumberSyntax syntax;
  syntax.BareMark = bareMark;
  return syntax;
}

}  // namespace

std::string RemoveBlanks(const std::string& text) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) {
    // Only spaces are removed; tabs stay.
    if (c != ' ') s += c;
  }
  return s;
}

std::string TrimLeadingBlanks(const std::string& text) {
  // Spaces only, unlike TrimBlanks, which also strips tabs at both ends. A text of blanks only
  // gives "".
  std::size_t i = text.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : text.substr(i);
}

std::string TrimBlanks(const std::string& text) {
  const char* blanks = " \t";
  std::size_t b = text.find_first_not_of(blanks);
  if (b == std::string::npos) return {};
  std::size_t e = text.find_last_not_of(blanks);
  return text.substr(b, e - b + 1);
}

// --- Marked texts ----------------------------------------------------------

namespace {

// The marks of `flag` after the degrees and the minutes and at the end, with
// the decimal separator after the whole seconds where `seconds` says so.
std::string ThreeMarkText(const std::string& text, std::uint8_t flag, bool seconds) {
  const int k = MarkIndex(flag);
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    // With ',' as the decimal separator and arc marks, "12.304567" goes through "12°304567", then
    // "12°30'4567", then "12°30'45,67", and ends as "12°30'45,67''". With time marks the result is
    // "12h30m45,67s".
    DeleteAt(s, p, 1);
    InsertAt(s, kMarks[0][k], p);
    InsertAt(s, kMarks[1][k], p + 3);
    // Position p+6 lies after the two seconds digits; when the text ends there, the separator is
    // appended with nothing after it.
    if (seconds) InsertAt(s, Sep(IntlSeparators.Decimal), p + 6);
    s += kMarks[2][k];
  });
}

}  // namespace

std::string DmsMarkText(const std::string& text, std::uint8_t flag) { return ThreeMarkText(text, flag, true); }

std::string DmsMarkTextStr(const std::string& text, std::uint8_t flag) { return DmsMarkText(text, flag); }

std::string DmMarkText(const std::string& text, std::uint8_t flag) { return ThreeMarkText(text, flag, false); }

// Degrees and minutes only: "12.30" becomes "12°30'" with arc marks or "12h30m" with time marks.
std::string DmMarkText2(const std::string& text, std::uint8_t flag) {
  const int k = MarkIndex(flag);
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    DeleteAt(s, p, 1);
    InsertAt(s, kMarks[0][k], p);
    s += kMarks[1][k];
  });
}

double DmsMarkTextFixed(double degrees, std::uint8_t flag, std::string& text) {
  const int k = MarkIndex(flag);
  // Adding 1/1200 degree (0.05 arc minute) and then truncating rounds to the nearest tenth of a
  // minute. The angle is then wrapped into [0, 360): -0.5 gives 359.50083….
  double x = std::fmod(degrees + 1.0 / 1200.0, 360.0);
  if (x < 0) x += 360.0;
  if (x >= 360.0) x = 0.0;
  double whole = std::trunc(x);
  // Degrees and minutes to a tenth, truncated after the half-tenth added
  // above, so that the text rounds exactly once.
  double tenths = std::trunc((x - whole) * 600.0);
  // For 12.5, x is 12.50083…, the tenths come to trunc(300.5), which is 300, and the text is
  // "12.300" padded to 20 characters. The three decimals are the minutes and their tenth.
  std::string s = FormatFixed(whole + tenths / 1000.0, 20, 3);
  std::size_t p = Pos(s, ".");
  if (p != 0) {
    // The point becomes the degree or hour mark in place. A separator then goes before the tenth
    // digit, and the minute mark goes after it: "12.300" becomes "12°30,0'" when the separator is
    // ','. The leading blanks of the width remain.
    s.replace(p - 1, 1, kMarks[0][k]);
    InsertAt(s, Sep(IntlSeparators.Decimal), p + 3);
    InsertAt(s, kMarks[1][k], p + 5);
    s.resize(std::min(s.size(), p + 5));
  }
  text = Cp1252ToUtf8(s);
  // The caller gets back the wrapped angle, which still includes the added half tenth.
  return x;
}

std::string DegMinText(const std::string& text) {
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    // Unlike DmMarkText2, this keeps all the digits and always uses arc marks: "12.3045" becomes
    // "12°30'45", and "12.30" becomes "12°30'".
    s[p - 1] = kDegreeMark;
    InsertAt(s, "'", p + 3);
  });
}

std::string DmsArcText(const std::string& text) {
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    s[p - 1] = kDegreeMark;
    InsertAt(s, "'", p + 3);
    s += "''";
  });
}

std::string HmsColonText(const std::string& text) {
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    s[p - 1] = ':';
    // "12.3045" becomes "12:30:45". Only the first character is checked for a blank, so a
    // width-padded " 9.3045" becomes "09:30:45".
    InsertAt(s, ":", p + 3);
    if (!s.empty() && s[0] == ' ') s[0] = '0';
  });
}

std::string HmsColonToNumberText(const std::string& text) {
  std::string s = text;
  std::size_t p1 = Pos(s, ":");
  if (p1 == 0) return s;
  s[p1 - 1] = '.';
  // Searching from p1, which as a 0-based index is just past the new point, finds the second
  // colon: "12:30:45" becomes "12.30:45" and then "12.3045".
  std::size_t p2 = Pos(s, ":", p1);
  if (p2 != 0) {
    DeleteAt(s, p2, 1);
    // A one-digit minute (H:M:SS): its leading zero goes in front of it.
    if (p2 == p1 + 2) InsertAt(s, "0", p1 + 1);
  }
  return s;
}

std::string ArcMinText(const std::string& text) {
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    // "5.30" becomes "5'30''": the whole part is arc minutes and the two decimals are arc seconds.
    s[p - 1] = '\'';
    s += "''";
  });
}

std::string ArcMinSecText(const std::string& text) {
  return MarkEdit(text, [&](std::string& s, std::size_t p) {
    s[p - 1] = '\'';
    // "5.3012" becomes "5'30,12''" when the separator is ','; the digits after the first two are
    // fractions of a second.
    InsertAt(s, Sep(IntlSeparators.Decimal), p + 3);
    s += "''";
  });
}

std::string MinSecTimeText(const std::string& text) {
  std::string s = text;
  std::size_t i = s.find(',');
  // A comma takes precedence over a point; only the first one found is used. For example, "5,30"
  // becomes "5m30s".
  if (i == std::string::npos) i = s.find('.');
  if (i == std::string::npos) return s;
  s[i] = 'm';
  return s + "s";
}

std::string DmsTextWithMarks(const std::string& text) {
  std::string s = Utf8ToCp1252(text);
  // Unlike the MarkEdit routines, this looks for the locale separator and not for ".". A text
  // without that separator is returned unchanged.
  std::size_t p = Pos(s, Sep(IntlSeparators.Decimal));
  if (p == 0) return text;
  s[p - 1] = kDegreeMark;
  InsertAt(s, "'", p + 3);
  s += "''";
  return Cp1252ToUtf8(s);
}

// --- Numbers -----------------------------------------------------------------

std::string FormatFixed(double x, int width, int decimals) { return FormatFixedImpl(x, width, decimals); }

std::string FormatFixedExt(long double x, int width, int decimals) { return FormatFixedImpl(x, width, decimals); }

std::string FixedPointText(double x, int decimals, int width) {
  decimals = std::clamp(decimals, 0, 400);
  // 330 extra bytes cover the up to 309 integer digits of a double, its sign and its point.
  std::vector<char> buffer(static_cast<std::size_t>(decimals) + 330);
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x, std::chars_format::fixed, decimals);
  std::string text(buffer.data(), r.ptr);
  // Padding is done only on the left; a longer text is returned in full.
  if (text.size() < static_cast<std::size_t>(std::max(width, 0))) text.insert(0, width - text.size(), ' ');
  return text;
}

std::string SignificantDigitsText(double x, int digits) {
  char buffer[64];
  const auto r =
      std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, std::clamp(digits, 1, 40));
  return std::string(buffer, r.ptr);
}

std::string KeptNumberText(double x, int decimals) {
  // The fixed text is kept only when it reads back to exactly x. With 3 decimals, 0.1 gives
  // "0.100", but 0.1234 with 2 decimals would read back as 0.12, so ShortestNumberText is used
  // instead.
  if (std::isfinite(x) && std::fabs(x) < 1e15) {
    const std::string fixed = RemoveBlanks(FormatFixed(x, 0, decimals));
    double back = 0;
    if (ValReal(fixed, back) && back == x) return fixed;
  }
  return ShortestNumberText(x);
}

std::string KeptNumberTextExt(long double x, int decimals) {
  if (std::isfinite(x) && std::fabs(x) < 1e15L) {
    const std::string fixed = RemoveBlanks(FormatFixedExt(x, 0, decimals));
    long double back = 0;
    if (StrToExtended(fixed, back) && back == x) return fixed;
  }
  return ShortestNumberTextExt(x);
}

void RealToStrFixed(int intDigits, int decimals, std::string& s, double x) {
  // The width makes room for the point. The text is then cut to 30 characters, which keeps its
  // left part.
  s = FormatFixed(x, intDigits + decimals + 1, decimals);
  if (s.size() > 30) s.resize(30);
}

// The width of 12 does not matter for the result: the padding blanks are trimmed off again.
void FloatToStrTrim(int decimals, std::string& s, double x) { s = TrimLeadingBlanks(FormatFixed(x, 12, decimals)); }

void FloatToStrTrimExt(int decimals, std::string& s, long double x) {
  s = TrimLeadingBlanks(FormatFixedExt(x, 12, decimals));
}

std::string FloatToTextSep(const std::string& text) { return ReplaceFirst(text, '.', Sep(IntlSeparators.Decimal)); }

std::string DotToDecimalSepTrim(const std::string& text) { return TrimLeadingBlanks(FloatToTextSep(text)); }

// Replaces only the first ',', whatever the locale separator is; "1,5" becomes "1.5".
std::string DecimalSepToDot(const std::string& text) { return ReplaceFirst(text, ',', "."); }

std::string ShortCommaToDot(const std::string& text) {
  std::string s = ReplaceFirst(text, ',', ".");
  return s.empty() ? s : TrimLeadingBlanks(s);
}

std::string StripBlanksLocalizePoint(const std::string& text) {
  // Spaces are removed before the point is localised: " 1 234.5" becomes "1234,5" when the
  // separator is ','.
  return ReplaceFirst(RemoveBlanks(text), '.', Sep(IntlSeparators.Decimal));
}

bool ValReal(const std::string& text, double& x) {
  const std::optional<TNumberRead> number = ReadNumber(AfterLeadingBlanks(text), PointSyntax(false));
  // On failure x becomes 0 and false is returned, so a caller may read x in either case.
  x = number ? number->Number : 0.0;
  return number.has_value();
}

bool StrToFloatDot(const std::string& text, double& x) {
  // "5." is 5 and "5.e3" is 5000, as strtod reads them; a lone mark (".",
  // "-.", ".e3") stays no number.
  const std::optional<TNumberRead> number = ReadNumber(AfterLeadingBlanks(text), PointSyntax(true));
  x = number ? number->Number : 0.0;
  return number.has_value();
}

bool StrToFloatNoBlanks(const std::string& text, double& x) { return ValReal(RemoveBlanks(text), x); }

bool StrToExtended(const std::string& text, long double& x) {
  const std::optional<long double> number = ReadLongNumber(AfterLeadingBlanks(text), PointSyntax(false));
  x = number ? *number : 0.0L;
  return number.has_value();
}

double TextToNumberCallback(const std::string& text, std::uint8_t& ok) {
  // With a decimal comma a "." is no decimal point and makes the text invalid.
  TNumberSyntax syntax = PointSyntax(false);
  syntax.Decimal = IntlSeparators.Decimal;
  // Unlike ValReal, the text is trimmed of blanks and tabs at both ends. The result is 0 whenever
  // ok is 0.
  const std::optional<TNumberRead> number = ReadNumber(TrimBlanks(text), syntax);
  ok = number ? 1 : 0;
  return number ? number->Number : 0.0;
}

void ParseDegreeText(const std::string& text, std::uint8_t& isDecimal, std::string& result) {
  isDecimal = 1;
  std::string s = text;
  const std::string degreeUtf8 = "\xC2\xB0";
  std::size_t i = s.find(degreeUtf8);
  if (i != std::string::npos) {
    // The two UTF-8 bytes of the degree sign become one point, and the value counts as degrees and
    // minutes: "12°30'" becomes "12.30" with isDecimal 0.
    s.replace(i, degreeUtf8.size(), 1, '.');
    isDecimal = 0;
  } else if ((i = s.find('.')) == std::string::npos && (i = s.find(',')) != std::string::npos) {
    // A comma stands for the point only when the text has no "." at all: "12,5" becomes "12.5",
    // which still counts as decimal.
    s[i] = '.';
  }
  std::string withoutMinutes;
  for (char c : s) {
    if (c == '\'') {
      isDecimal = 0;
    } else {
      withoutMinutes += c;
    }
  }
  // A trailing point gets a zero, so "12°" gives "12.0".
  if (!withoutMinutes.empty() && withoutMinutes.back() == '.') withoutMinutes += '0';
  result = withoutMinutes;
}

double InchToCm(double inches) { return inches * 2.54; }

// The factor is 1/2.54.
double CmToInch(double centimetres) { return centimetres * 0.3937007874015748; }

// --- Minor-planet catalogue routines ---------------------------------------

int PackedDateDigitValue(const std::string& digit) {
  if (digit.size() != 1) return 0;
  const char c = digit[0];
  // The values come from the characters: '1'–'9' give 1–9 and 'A'–'V' give 10–31, so "C" gives 12.
  // '0', lowercase letters, other characters and any text that is not a single character all give
  // 0.
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'V') return c - 'A' + 10;
  return 0;
}

namespace {

// A whole number >= 0 (digits only) as five or more zero-padded digits.
bool PadDesignationNumber(const std::string& text, std::string& padded) {
  // At most nine digits, so the value fits stol even where long is 32 bits.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  long n = std::stol(text);
  // Converting through the value drops leading zeros before padding: "42" becomes "00042",
  // "0000007" becomes "00007", and "123456" stays as it is.
  padded = std::to_string(n);
  if (padded.size() < 5) padded.insert(0, 5 - padded.size(), '0');
  return true;
}

}  // namespace

std::string FormatNumberedDesignation(const std::string& designation) {
  std::size_t blank = designation.find(' ');
  // The number runs up to the first blank and the rest is kept: "433 Eros" becomes "00433 Eros". A
  // designation that does not start with a digit-only number is returned unchanged.
  std::string number = designation.substr(0, blank);
  std::string padded;
  if (!PadDesignationNumber(number, padded)) return designation;
  if (blank == std::string::npos) return padded;
  return padded + " " + designation.substr(blank + 1);
}

std::string FormatParenthesisedDesignation(const std::string& designation) {
  std::size_t open = designation.find('(');
  // The search for ')' starts at '('. For example, "(433) Eros" becomes "(00433) Eros", and blanks
  // inside the parentheses are dropped.
  std::size_t close = designation.find(')', open == std::string::npos ? 0 : open);
  if (open == std::string::npos || close == std::string::npos) return designation;
  std::string padded;
  if (!PadDesignationNumber(TrimBlanks(designation.substr(open + 1, close - open - 1)), padded)) return designation;
  return designation.substr(0, open) + "(" + padded + ")" + designation.substr(close + 1);
}

std::string NormalizeDesignation(const std::string& designation) {
  std::string s = TrimBlanks(designation);
  // The text is trimmed first, so surrounding blanks never reach the output, even when no padding
  // is done.
  if (s.find('(') != std::string::npos) return FormatParenthesisedDesignation(s);
  return FormatNumberedDesignation(s);
}

// --- Files and markup --------------------------------------------------------

bool CheckTextFileFormat(const std::string& fileName) {
  std::string firstLine;
  {
    TInputFile in(fileName);
    // A file that cannot be opened is not judged here and counts as fine.
    if (!in) return true;
    // The first line as a text reader sees it: up to LF, at most 255 characters.
    char c;
    while (firstLine.size() < 255 && in.get(c) && c != '\n') firstLine += c;
    // A CR before the LF is not part of the line.
    if (!firstLine.empty() && firstLine.back() == '\r' && firstLine.size() < 255) firstLine.pop_back();
  }
  // Only a first line with 255 or more characters without an LF leads to the question; for
  // example, a file that ends its lines with CR alone.
  if (firstLine.size() < 255) return true;
  MessageResult answer = ShowMessage(
      fileName + " hat ein ungültiges Format. Datei konvertieren?", fileName + " has an invalid format. Convert file?",
      MessageIcon::Question, MessageButtons::YesNo, ByLanguage("Ungültiges Dateiformat", "Invalid file format"));
  if (answer != MessageResult::Yes) return false;

  // Rewrite with CR/LF line ends; the bytes of the lines stay as they are.
  std::string content, readError;
  if (!ReadFileBytes(fileName, content, readError)) return false;
  std::string converted;
  converted.reserve(content.size() + content.size() / 16);
  // Every line, including the last, gets CR/LF. How lines are split depends on SplitTextLines.
  for (const std::string& line : SplitTextLines(content)) converted += line + "\r\n";

  static constexpr TSaveFailureLead kLead = {"{} konnte nicht konvertiert werden.", "{} could not be converted."};
  // Declining the question or failing to read the file gives false; otherwise the result of
  // SaveUserFile is returned.
  return SaveUserFile(fileName, converted, kLead);
}

std::string StripTagBrackets(const std::string& text) {
  std::size_t i = text.rfind('>');
  // Keeps what follows the last '>': "<b>Name" becomes "Name". A text without '>' is returned
  // whole.
  return i == std::string::npos ? text : text.substr(i + 1);
}

// --- Small texts -------------------------------------------------------------

std::string RemoveFirstDot(const std::string& text) {
  std::string s = text;
  std::size_t i = s.find('.');
  if (i != std::string::npos) s.erase(i, 1);
  return s;
}

std::string RoundedHourText(double hours) {
  if (!(std::fabs(hours) < 1e15)) return "--";
  // Rounds half up, except when that would reach 24: then the hour is truncated, so 23.6 gives
  // "23". NaN and values of 1e15 or more give "--".
  double rounded = hours + 0.5 < 24.0 ? std::floor(hours + 0.5) : std::trunc(hours);
  return std::to_string(static_cast<long long>(rounded));
}

std::string NorthSouthText(double x) {
  // Zero counts as northern.
  return x >= 0 ? ByLanguage(" nördlich", " northern") : ByLanguage(" südlich", " southern");
}

}  // namespace kvx
