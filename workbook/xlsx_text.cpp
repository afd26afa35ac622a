/*
 * Turns cell texts into the "_xHHHH_" escaped form written inside a file and back, decodes XML
 * entities, and scans machine-written XML without a parser. AppendXlsxCellText escapes control
 * characters, underscores and the XML specials, and DecodeXmlEntities followed by
 * DecodeXlsxEscapes reverses it. XmlElements finds each tag's end with XmlTagEnd, so a '>' inside
 * quotes does not cut a tag short, and decodes attribute values with DecodeXmlEntities. No state
 * is shared between calls.
 */
#include "workbook/xlsx_text.h"

#include <cstdlib>

#include "platform/text_encoding.h"

namespace kvx::workbook {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of an escape "_xHHHH_" at i, or -1.
long EscapeAt(std::string_view text, std::size_t i) {
  // An escape takes exactly seven characters, so the length test comes first and keeps the index i
  // + 6 in range; "_x000D_" gives 13.
  if (i + 7 > text.size() || text[i] != '_' || text[i + 1] != 'x' || text[i + 6] != '_') return -1;
  long unit = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const int digit = HexDigit(text[k]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

// True when "_xHHHH" stands at i: the underscore starts an escape in the
// file when an underscore follows, or a character written as an escape
// (which begins with one), so it is escaped itself whatever follows.
bool EscapeStartsAt(std::string_view text, std::size_t i) {
  if (i + 6 > text.size() || text[i] != '_' || text[i + 1] != 'x') return false;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    if (HexDigit(text[k]) < 0) return false;
  }
  return true;
}

}  // namespace

std::string DecodeXlsxEscapes(std::string_view text) {
  // Text with no "_x" cannot hold an escape, so it is copied without the scan.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const long unit = EscapeAt(text, i);
    if (unit < 0) {
      out += text[i++];
      continue;
    }
    i += 7;
    unsigned long code = static_cast<unsigned long>(unit);
    // A high surrogate joins with an immediately following low-surrogate escape: "_xD83D__xDE00_"
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. When no low surrogate follows, i is not
    // advanced, so the next escape is decoded on its own.
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      const long low = EscapeAt(text, i);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code =
            0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10) + (static_cast<unsigned long>(low) - 0xDC00);
        i += 7;
      } else {
        code = 0xFFFD;
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, static_cast<char32_t>(code));
  }
  return out;
}

void AppendXlsxCellText(std::string& out, std::string_view text) {
  std::string mended;
  if (!IsValidUtf8(text)) {
    // Invalid UTF-8 is mended by a round trip through code points before any byte is escaped.
    mended = CodePointsToUtf8(Utf8ToCodePoints(text));
    text = mended;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Every byte below 0x20 except tab and line feed becomes "_x00" and two hex digits, so a
    // carriage return (0x0D) is written as "_x000D_".
    if (c < 0x20 && c != '\t' && c != '\n') {
      out += "_x00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      out += '_';
    } else if (c == '_' && EscapeStartsAt(text, i)) {
      out += "_x005F_";
    } else if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' &&
               (text[i + 2] == '\xBE' || text[i + 2] == '\xBF')) {
      out += text[i + 2] == '\xBE' ? "_xFFFE_" : "_xFFFF_";
      i += 2;
    } else {
      out += text[i];
    }
  }
}

std::string DecodeXmlEntities(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
    // A ';' counts as an entity's end only within ten characters of the '&'; otherwise the '&' is
    // copied as an ordinary character.
    if (end == std::string_view::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    const std::string_view entity = text.substr(i + 1, end - i - 1);
    long code = -1;
    if (entity == "amp")
      code = '&';
    else if (entity == "lt")
      code = '<';
    else if (entity == "gt")
      code = '>';
    else if (entity == "quot")
      code = '"';
    else if (entity == "apos")
      code = '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x';
      const std::string digits(entity.substr(hex ? 2 : 1));
      char* stop = nullptr;
      // strtol needs a NUL-terminated string, so the digits are copied first. stop must reach that
      // NUL, so a reference such as "&#12a;" is kept as it stands.
      code = digits.empty() ? -1 : std::strtol(digits.c_str(), &stop, hex ? 16 : 10);
      if (stop == nullptr || *stop != 0 || code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = -1;
    }
    if (code < 0) {
      out += text[i];
      continue;
    }
    AppendUtf8(out, static_cast<char32_t>(code));
    // Together with the loop's ++i, this moves past the ';'.
    i = end;
  }
  return out;
}

std::size_t XmlTagEnd(std::string_view xml, std::size_t from) {
  for (std::size_t i = from; i < xml.size(); ++i) {
    const char c = xml[i];
    if (c == '>') return i;
    if (c == '"' || c == '\'') {
      // Quoted values are skipped whole; an unclosed quote makes the result npos.
      i = xml.find(c, i + 1);
      if (i == std::string_view::npos) return i;
    }
  }
  return std::string_view::npos;
}

bool HoldsOneLetterValue(std::string_view xml, char letter) {
  // The scan starts at 1 so that at - 1 is a valid index, and it needs at + 1 in range for the
  // closing quote.
  for (std::size_t at = xml.find(letter, 1); at != std::string_view::npos && at + 1 < xml.size();
       at = xml.find(letter, at + 1)) {
    const char before = xml[at - 1];
    if ((before == '"' || before == '\'') && xml[at + 1] == before) return true;
  }
  return false;
}

std::vector<std::map<std::string, std::string>> XmlElements(const std::string& xml, const std::string& name) {
  std::vector<std::map<std::string, std::string>> elements;
  const std::string open = "<" + name;
  std::size_t pos = 0;
  while ((pos = xml.find(open, pos)) != std::string::npos) {
    const std::size_t after = pos + open.size();
    // The name must be followed by whitespace, '>' or '/', so searching for "<c" does not match
    // "<cols".
    if (after >= xml.size() || !(xml[after] == ' ' || xml[after] == '>' || xml[after] == '/' || xml[after] == '\n' ||
                                 xml[after] == '\t' || xml[after] == '\r')) {
      pos = after;
      continue;
    }
    const std::size_t end = XmlTagEnd(xml, after);
    if (end == std::string::npos) break;
    std::map<std::string, std::string> attributes;
    std::size_t i = after;
    while (i < end) {
      while (i < end && (xml[i] == ' ' || xml[i] == '\n' || xml[i] == '\r' || xml[i] == '\t' || xml[i] == '/')) ++i;
      const std::size_t nameStart = i;
      while (i < end && xml[i] != '=' && xml[i] != ' ') ++i;
      // A space before '=' or a missing quote ends the reading of this element; the attributes
      // read so far are kept.
      if (i >= end || xml[i] != '=') break;
      std::string key = xml.substr(nameStart, i - nameStart);
      // Namespace declarations keep their full name, such as xmlns:r, so they do not collide with
      // plain attributes.
      if (const std::size_t colon = key.find(':'); colon != std::string::npos && key.rfind("xmlns", 0) != 0) {
        key = key.substr(colon + 1);  // r:id -> id
      }
      i += 1;
      if (i >= end || (xml[i] != '"' && xml[i] != '\'')) break;
      const char quote = xml[i];
      const std::size_t valueEnd = xml.find(quote, i + 1);
      if (valueEnd == std::string::npos || valueEnd > end) break;
      attributes[key] = DecodeXmlEntities(std::string_view(xml).substr(i + 1, valueEnd - i - 1));
      i = valueEnd + 1;
    }
    elements.push_back(std::move(attributes));
    pos = end;
  }
  return elements;
}

}  // namespace kvx::workbook
