/*
 * Reads the custom document properties of a package's custom part into the workbook's
 * TCustomProperty list, and writes the core and custom property parts back as XML text. On
 * reading, each property's value element has its type and text checked and converted by type:
 * text, whole number, real, boolean or date. On writing, a property keeps the type and text it was
 * read with, and otherwise gets a type chosen by its kind. PackageTime and PackageTimeText convert
 * between "YYYY-MM-DDThh:mm:ss" and seconds since 1970, so dates can make that round trip.
 */
#include "workbook/xlsx_properties.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/number_text.h"
#include "workbook/xlsx_text.h"

namespace kvx::workbook {

namespace {

using TKind = TCustomProperty::TKind;

// The whole-number types of the format with their ranges; the unsigned
// ones are read as unsigned.
struct TIntegerType {
  std::string_view Name;
  bool Unsigned;
  // Long double bounds let a parsed 64-bit value be compared against any of the ranges below with
  // one comparison.
  long double Low, High;
};
constexpr TIntegerType kIntegerTypes[] = {
    {"i1", false, -128.0L, 127.0L},
    {"i2", false, -32768.0L, 32767.0L},
    {"i4", false, -2147483648.0L, 2147483647.0L},
    {"int", false, -2147483648.0L, 2147483647.0L},
    {"i8", false, -9223372036854775808.0L, 9223372036854775807.0L},
    {"ui1", true, 0.0L, 255.0L},
    {"ui2", true, 0.0L, 65535.0L},
    {"ui4", true, 0.0L, 4294967295.0L},
    {"uint", true, 0.0L, 4294967295.0L},
    {"ui8", true, 0.0L, 18446744073709551615.0L},
};

// Linear lookup by the value element's type name; nullptr means the type is no whole-number type,
// and TakeValue then tries the other kinds.
const TIntegerType* IntegerType(std::string_view type) {
  for (const TIntegerType& one : kIntegerTypes) {
    if (one.Name == type) return &one;
  }
  return nullptr;
}

// The value of `text` as a whole number of `type`, in `value`; false when
// it is none (no digits, other characters, out of the type's range).
bool ReadInteger(std::string_view text, const TIntegerType& type, double& value) {
  // std::from_chars takes no leading '+', so it is stripped here; a '-' stays, and from_chars for
  // unsigned types refuses it.
  if (text.starts_with('+')) text.remove_prefix(1);
  const char* const end = text.data() + text.size();
  if (type.Unsigned) {
    unsigned long long digits = 0;
    const auto [stop, ec] = std::from_chars(text.data(), end, digits);
    // Too many digits for the integer type makes from_chars report an error, and a trailing
    // character leaves stop before end; "300" as ui1 parses but 300 > 255 fails.
    if (text.empty() || ec != std::errc() || stop != end || static_cast<long double>(digits) > type.High) return false;
    value = static_cast<double>(digits);
    return true;
  }
  long long digits = 0;
  const auto [stop, ec] = std::from_chars(text.data(), end, digits);
  if (text.empty() || ec != std::errc() || stop != end) return false;
  // For example "-129" as i1 parses as -129, which is below -128, so it is refused.
  if (static_cast<long double>(digits) < type.Low || static_cast<long double>(digits) > type.High) return false;
  value = static_cast<double>(digits);
  return true;
}

// The value of `text` as a finite real number.
bool ReadReal(std::string_view text, double& value) {
  if (text.starts_with('+')) text.remove_prefix(1);
  const char* const end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // std::from_chars for double also accepts "inf" and "nan", which isfinite turns away here.
  return !text.empty() && ec == std::errc() && stop == end && std::isfinite(value);
}

bool OneOf(std::string_view type, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), type) != names.end();
}

// The property as the workbook keeps it from its value element's type and
// text; false for a value it does not keep.
bool TakeValue(const std::string& type, const std::string& text, TCustomProperty& property) {
  // The type is kept as the file gave it, so ValueElement writes the property back with the same
  // type and text instead of one chosen by kind.
  property.Type = type;
  if (OneOf(type, {"lpwstr", "lpstr", "bstr"})) {
    property.Kind = TKind::Text;
    property.Text = text;
    return true;
  }
  // The text is kept for numbers, booleans and dates too, so the exact text of the file is what
  // gets written again.
  property.Text = text;
  if (const TIntegerType* integer = IntegerType(type)) {
    property.Kind = TKind::Integer;
    return ReadInteger(text, *integer, property.Number);
  }
  if (OneOf(type, {"r4", "r8", "decimal"})) {
    property.Kind = TKind::Number;
    return ReadReal(text, property.Number);
  }
  if (type == "bool") {
    property.Kind = TKind::Boolean;
    // Number is set before the check, but on false the caller drops the property, so a value such
    // as "yes" is never kept.
    property.Number = text == "true" || text == "1" ? 1.0 : 0.0;
    return OneOf(text, {"true", "1", "false", "0"});
  }
  if (OneOf(type, {"filetime", "date"})) {
    property.Kind = TKind::Date;
    // PackageTime returns 0 for a text it cannot read, so 0 seconds counts as no date.
    property.Number = static_cast<double>(PackageTime(text));
    return property.Number != 0.0;
  }
  return false;
}

// Appends `text` as XML character data, or inside an attribute value in
// double quotes: '&', '<', '>' (and '"', tab, line feed and carriage
// return in an attribute) as references; the other control characters,
// which XML cannot hold, are left out.
void AppendXml(std::string& out, std::string_view text, bool attribute) {
  for (const char ch : text) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        // Inside an attribute a double quote would end the value, so only there is it written as a
        // reference.
        out += attribute ? "&quot;" : "\"";
        break;
      case '\t':
        out += attribute ? "&#9;" : "\t";
        break;
      case '\n':
        out += attribute ? "&#10;" : "\n";
        break;
      // XML readers turn a carriage return into a line feed, and in an attribute also turn tab and
      // line feed into spaces, so each is written as a character reference where it would
      // otherwise be lost.
      case '\r':
        out += "&#13;";
        break;
      default:
        // Bytes from 0x80 up (UTF-8 sequences) pass unchanged, while C0 controls other than those
        // handled above are dropped.
        if (static_cast<unsigned char>(ch) >= 0x20) out += ch;
        break;
    }
  }
}

// A time as the package writes it: "2026-12-12T06:36:47Z".
std::string PackageTimeText(long long seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  // gmtime_r gives UTC fields: year counted from 1900 and month from 0, hence the +1900 and +1
  // below; 0 seconds gives "1970-01-01T00:00:00Z".
  gmtime_r(&time, &utc);
  char text[80];  // room for any int the fields may hold
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

// The type and text of a property's value element: the file's where it
// came from one, else by its kind.
std::pair<std::string, std::string> ValueElement(const TCustomProperty& property) {
  // A property read from a file always has a type, so this first branch holds for every property
  // that came from one.
  if (!property.Type.empty()) return {property.Type, property.Text};
  switch (property.Kind) {
    case TKind::Text:
      break;
    case TKind::Integer:
      // Only whole numbers within ±2147483647 fit i4; for example 3000000000 or 2.5 becomes r8
      // with its shortest text.
      if (std::fabs(property.Number) <= 2147483647.0 && property.Number == std::floor(property.Number)) {
        return {"i4", WholeNumberText(static_cast<std::int64_t>(property.Number))};
      }
      return {"r8", ShortestNumberText(property.Number)};
    case TKind::Number:
      return {"r8", ShortestNumberText(std::isfinite(property.Number) ? property.Number : 0.0)};
    case TKind::Boolean:
      return {"bool", property.Number != 0.0 ? "true" : "false"};
    case TKind::Date:
      return {"filetime", PackageTimeText(static_cast<long long>(property.Number))};
  }
  // Text kind leaves the switch and is written as lpwstr.
  return {"lpwstr", property.Text};
}

}  // namespace

long long PackageTime(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  // The widths make sscanf stop after the seconds, so a trailing "Z", zone or fraction is never
  // read.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &y, &mo, &d, &h, &mi, &sec) != 6) return 0;
  // Only field ranges are checked, not the length of each month.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60) return 0;
  // Days since 1970 of the civil date.
  const int year = mo <= 2 ? y - 1 : y;
  // The year is counted from March so that a leap day falls at its end. For "2000-03-01": year
  // 2000, era 5, yoe 0, doy 0, and days is 5*146097 - 719468 = 11017.
  const int era = year / 400;
  const int yoe = year - era * 400;
  const int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // 719468 is the day number of 1970-01-01 in this count, which makes that date 0.
  const long long days = era * 146097LL + yoe * 365LL + yoe / 4 - yoe / 100 + doy - 719468;
  return days * 86400 + h * 3600 + mi * 60 + sec;
}

void ReadCustomProperties(const std::string& xml, std::vector<TCustomProperty>& properties, int& unread) {
  static constexpr std::string_view kOpen = "<property ";
  // Each search restarts one character after the last "<property ", so a property whose tags
  // cannot be matched is skipped rather than stopping the loop.
  for (std::size_t at = xml.find(kOpen); at != std::string::npos; at = xml.find(kOpen, at + 1)) {
    const std::size_t tagEnd = XmlTagEnd(xml, at);
    const std::size_t close = xml.find("</property>", at);
    // A property whose opening tag does not end before its closing tag is skipped without being
    // counted in unread.
    if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) continue;
    // Only the opening tag is parsed, and its first element's attributes give the name and link
    // target.
    const auto head = XmlElements(xml.substr(at, tagEnd + 1 - at), "property");
    const std::string inner = xml.substr(tagEnd + 1, close - tagEnd - 1);
    const std::size_t valueOpen = inner.find('<');
    const std::size_t valueEnd = valueOpen == std::string::npos ? valueOpen : XmlTagEnd(inner, valueOpen);
    // The last "</" inside the property is taken as the value element's close, and the text
    // between it and the value's opening tag becomes the value.
    const std::size_t valueClose = inner.rfind("</");
    TCustomProperty property;
    if (!head.empty()) {
      if (const auto name = head.front().find("name"); name != head.front().end()) property.Name = name->second;
      if (const auto link = head.front().find("linkTarget"); link != head.front().end()) {
        property.LinkTarget = link->second;
      }
    }
    std::string type;
    std::string text;
    // With no value element, type and text stay empty, TakeValue refuses, and the property is
    // counted in unread.
    if (valueEnd != std::string::npos && valueClose != std::string::npos && valueClose > valueEnd) {
      type = inner.substr(valueOpen + 1, valueEnd - valueOpen - 1);
      // The namespace prefix is dropped, so "vt:lpwstr" becomes "lpwstr"; the element name, not
      // its prefix, picks the kind.
      if (const std::size_t colon = type.find(':'); colon != std::string::npos) type.erase(0, colon + 1);
      text = DecodeXmlEntities(std::string_view(inner).substr(valueEnd + 1, valueClose - valueEnd - 1));
    }
    // The 255 limits are checked on the UTF-8 byte size of the name and the decoded text.
    const bool kept =
        !property.Name.empty() && property.Name.size() <= 255 && text.size() <= 255 && TakeValue(type, text, property);
    if (kept) {
      properties.push_back(std::move(property));
    } else {
      ++unread;
    }
  }
}

std::string CorePropertiesPart(const TWorkbookFileProperties& properties, long long savedAt) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
  // An empty core property gets no element at all.
  const auto element = [&](const char* name, const std::string& value) {
    if (value.empty()) return;
    xml += '<';
    xml += name;
    xml += '>';
    AppendXml(xml, value, false);
    xml += "</";
    xml += name;
    xml += '>';
  };
  // The times are written on every call, since created falls back to savedAt below.
  const auto time = [&](const char* name, long long seconds) {
    xml += '<';
    xml += name;
    xml += " xsi:type=\"dcterms:W3CDTF\">";
    xml += PackageTimeText(seconds);
    xml += "</";
    xml += name;
    xml += '>';
  };
  element("dc:title", properties.Title);
  element("dc:subject", properties.Subject);
  element("dc:creator", properties.Author);
  element("cp:keywords", properties.Keywords);
  element("dc:description", properties.Comments);
  element("cp:lastModifiedBy", properties.LastModifiedBy);
  time("dcterms:created", properties.Created != 0 ? properties.Created : savedAt);
  time("dcterms:modified", savedAt);
  element("cp:category", properties.Category);
  element("cp:contentStatus", properties.Status);
  xml += "</cp:coreProperties>";
  return xml;
}

std::string CustomPropertiesPart(const std::vector<TCustomProperty>& properties) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">";
  // Identifiers follow the order of `properties`, one more for each, and every property shares the
  // same fmtid.
  int pid = 2;  // the first identifier a custom property may have
  for (const TCustomProperty& property : properties) {
    xml += "<property fmtid=\"{D5CDD505-2E9C-101B-9397-08002B2CF9AE}\" pid=\"";
    xml += WholeNumberText(pid++);
    xml += "\" name=\"";
    AppendXml(xml, property.Name, true);
    xml += '"';
    if (!property.LinkTarget.empty()) {
      xml += " linkTarget=\"";
      AppendXml(xml, property.LinkTarget, true);
      xml += '"';
    }
    // The value element is prefixed with "vt:", the namespace declared on the root for the value
    // types.
    const auto [type, text] = ValueElement(property);
    xml += "><vt:" + type + '>';
    AppendXml(xml, text, false);
    xml += "</vt:" + type + "></property>";
  }
  xml += "</Properties>";
  return xml;
}

}  // namespace kvx::workbook
