/*
 * Reads the settings of an .xlsx package that lie outside its cells: it finds the workbook part
 * through the package's root relationships and reads from it the active tab, the 1904 date flag,
 * the document properties, the theme colours, the settings of each sheet's part, the print titles
 * and, from the styles part, the struck fonts and each cell format's settings. ReadXlsxSettings
 * drives the whole read, and the helpers above it search raw XML text by string and read
 * attributes through XmlElements maps. Sheets are matched with the archive's per-sheet Numbers and
 * FormattedEmpty by their position in <sheets>, and those entries are moved out of the archive.
 * Any std::exception becomes false with its message in `error`.
 */
#include "workbook/xlsx_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "workbook/cell_reference.h"
#include "workbook/xlsx_numbers.h"
#include "workbook/xlsx_properties.h"
#include "workbook/xlsx_text.h"

namespace kvx::workbook {

namespace {

// The text between <name ...> and </name>, entities decoded.
std::string ElementText(const std::string& xml, const std::string& name) {
  // Only the first "<name" in the text is taken; XmlTagEnd gives the index of that tag's closing
  // '>', which the lines below rely on.
  const std::size_t open = xml.find("<" + name);
  if (open == std::string::npos) return {};
  const std::size_t start = XmlTagEnd(xml, open);
  // A self-closing tag such as <dc:title/> has no text, so it gives the same empty result as a
  // missing element.
  if (start == std::string::npos || xml[start - 1] == '/') return {};
  const std::size_t end = xml.find("</" + name + ">", start);
  if (end == std::string::npos) return {};
  // The text runs from just after '>' to just before the close, e.g. "<dc:title>A &amp;
  // B</dc:title>" gives "A & B".
  return DecodeXmlEntities(std::string_view(xml).substr(start + 1, end - start - 1));
}

// Copies the part's text into `text`; a missing part and an empty one both give false with `text`
// left empty.
bool ReadEntry(const TPreparedXlsx& archive, const std::string& name, std::string& text) {
  const std::string_view part = archive.Part(name);
  text.assign(part);
  return !part.empty();
}

// Gives `fallback` when the key is absent, its value is empty or the whole value is not a number,
// e.g. "+1.5" gives 1.5 but "1.5x" gives the fallback.
double Number(const std::map<std::string, std::string>& attributes, const std::string& key, double fallback) {
  const auto it = attributes.find(key);
  if (it == attributes.end() || it->second.empty()) return fallback;
  // std::from_chars: never the C library's locale; a sign of the file is allowed.
  std::string_view text = it->second;
  // std::from_chars does not take a leading '+', so it is stripped here first.
  if (text.starts_with('+')) text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

// A whole-number attribute; the fallback for a text that is no number or
// lies outside the range of an int.
int WholeNumber(const std::map<std::string, std::string>& attributes, const std::string& key, int fallback) {
  // The double is cut toward zero, so "2.9" gives 2; a NaN fails both bounds and gives the
  // fallback.
  const double value = Number(attributes, key, fallback);
  return value >= -2147483648.0 && value <= 2147483647.0 ? static_cast<int>(value) : fallback;
}

// Only the exact texts "1" and "true" count as set; an absent key, "0", "false" or "TRUE" all give
// false.
bool Flag(const std::map<std::string, std::string>& attributes, const std::string& key) {
  const auto it = attributes.find(key);
  return it != attributes.end() && (it->second == "1" || it->second == "true");
}

// The model's code of an <alignment>'s "horizontal" (the writer's names:
// left, center, right, fill, justify, centerContinuous; "distributed" is
// shown as justify); 0 for none or a name the model does not know.
int HorizontalCode(const std::map<std::string, std::string>& alignment) {
  // Names are matched exactly and case by case, so "Center" gives 0.
  static constexpr std::pair<const char*, int> kCodes[] = {
      {"general", kAlignGeneral},     {"left", kAlignLeft},
      {"center", kAlignCentre},       {"right", kAlignRight},
      {"fill", kAlignFill},           {"justify", kAlignJustify},
      {"distributed", kAlignJustify}, {"centerContinuous", kAlignCentreAcross}};
  const auto it = alignment.find("horizontal");
  if (it == alignment.end()) return 0;
  for (const auto& [name, code] : kCodes) {
    if (it->second == name) return code;
  }
  return 0;
}

// Relationship types are matched by their ending only, so any type URI ending in, e.g., "/styles"
// is taken.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The relationships of a part (by Id: type and the part named).
std::map<std::string, std::pair<std::string, std::string>> PartRelations(const TPreparedXlsx& archive,
                                                                         const std::string& part) {
  // The relationships part sits in a "_rels" folder beside the part: "xl/workbook.xml" gives
  // "xl/_rels/workbook.xml.rels", and the package root "" gives "_rels/.rels".
  const std::size_t folderEnd = part.rfind('/');
  const std::string folder = folderEnd == std::string::npos ? std::string() : part.substr(0, folderEnd + 1);
  std::string relations;
  // A missing relationships part leaves `relations` empty, so the map comes back empty.
  ReadEntry(archive, folder + "_rels/" + part.substr(folder.size()) + ".rels", relations);
  std::map<std::string, std::pair<std::string, std::string>> targets;
  for (const auto& relation : XmlElements(relations, "Relationship")) {
    const auto id = relation.find("Id");
    const auto target = relation.find("Target");
    const auto type = relation.find("Type");
    // A relationship without Id or Target is skipped; for a repeated Id the later one wins.
    if (id != relation.end() && target != relation.end()) {
      // The target is resolved against the part that holds the relationship; a missing Type is
      // kept as an empty string.
      targets[id->second] = {type != relation.end() ? type->second : std::string(),
                             ResolvePartName(part, target->second)};
    }
  }
  return targets;
}

// A colour "AARRGGBB" (or "RRGGBB") as 0xRRGGBB.
std::optional<std::uint32_t> RgbColor(const std::map<std::string, std::string>& attributes) {
  // Only six or eight characters pass, e.g. "FF4472C4" and "4472C4" both give 0x4472C4, because
  // the alpha byte is masked off below.
  const auto it = attributes.find("rgb");
  if (it == attributes.end() || (it->second.size() != 8 && it->second.size() != 6)) return std::nullopt;
  std::uint32_t value = 0;
  const std::string& text = it->second;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // A character that is not a hex digit, or a sign, leaves text unread and gives no colour.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value & 0xFFFFFFu;
}

// A colour lightened (tint > 0) or darkened (tint < 0) as the format
// says: its luminance in HLS moved by the tint towards white or black.
std::uint32_t Tinted(std::uint32_t rgb, double tint) {
  // A tint outside [-1, 1], a NaN tint (the negated test catches it) or a zero tint leaves the
  // colour as it is.
  if (!(tint >= -1.0 && tint <= 1.0) || tint == 0.0) return rgb;
  // The channels are scaled to 0..1 and turned into hue, lightness and saturation; hue is kept as
  // a fraction of the full circle.
  const double r = ((rgb >> 16) & 0xFF) / 255.0;
  const double g = ((rgb >> 8) & 0xFF) / 255.0;
  const double b = (rgb & 0xFF) / 255.0;
  const double high = std::max({r, g, b});
  const double low = std::min({r, g, b});
  double lightness = (high + low) / 2.0;
  double hue = 0.0;
  double saturation = 0.0;
  if (high > low) {
    const double range = high - low;
    saturation = lightness <= 0.5 ? range / (high + low) : range / (2.0 - high - low);
    const double rc = (high - r) / range;
    const double gc = (high - g) / range;
    const double bc = (high - b) / range;
    hue = r == high ? bc - gc : (g == high ? 2.0 + rc - bc : 4.0 + gc - rc);
    hue = hue / 6.0 - std::floor(hue / 6.0);
  }
  // Darkening scales the lightness by (1 + tint); lightening moves it that fraction of the way to
  // 1, e.g. lightness 0.5 with tint 0.4 gives 0.5 * 0.6 + 0.4 = 0.7, and with tint -0.25 gives
  // 0.375.
  lightness = tint < 0.0 ? lightness * (1.0 + tint) : lightness * (1.0 - tint) + tint;
  // m1 and m2 are the lowest and highest channel values of the new lightness; the lambda below
  // places each channel between them by its hue.
  const double m2 = lightness <= 0.5 ? lightness * (1.0 + saturation) : lightness + saturation - lightness * saturation;
  const double m1 = 2.0 * lightness - m2;
  const auto channel = [&](double h) {
    h -= std::floor(h);
    double v = m1;
    if (h < 1.0 / 6.0) {
      v = m1 + (m2 - m1) * h * 6.0;
    } else if (h < 0.5) {
      v = m2;
    } else if (h < 2.0 / 3.0) {
      v = m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6.0;
    }
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  // Zero saturation means equal channels, so all three take the new lightness, e.g. 0x808080 with
  // tint -0.5: 0.502 * 0.5 * 255 rounds to 64, giving 0x404040.
  if (saturation == 0.0) {
    const std::uint32_t grey = static_cast<std::uint32_t>(std::lround(std::clamp(lightness, 0.0, 1.0) * 255.0));
    return grey << 16 | grey << 8 | grey;
  }
  // Red reads the hue a third of the circle ahead and blue a third behind; the lambda wraps both
  // back into 0..1.
  return channel(hue + 1.0 / 3.0) << 16 | channel(hue) << 8 | channel(hue - 1.0 / 3.0);
}

// The colours of a theme part's colour scheme by the index a cell or tab
// colour gives ("theme"): light 1, dark 1, light 2, dark 2 (in this order,
// which is not the part's), the six accents, the two hyperlink colours.
std::vector<std::uint32_t> ThemeColors(const std::string& theme) {
  // The order of this table is the order of the result, so a tab colour's "theme" index picks from
  // it directly.
  static constexpr const char* kSlots[] = {"lt1",     "dk1",     "lt2",     "dk2",     "accent1", "accent2",
                                           "accent3", "accent4", "accent5", "accent6", "hlink",   "folHlink"};
  std::vector<std::uint32_t> colors;
  for (const char* slot : kSlots) {
    // ":slot>" matches the end of both the prefixed opening tag and the closing tag, so the first
    // find is the open and the second the close; an element without a namespace prefix is not
    // found.
    const std::size_t open = theme.find(std::string(":") + slot + ">");
    const std::size_t close = open == std::string::npos ? open : theme.find(std::string(":") + slot + ">", open + 1);
    // A missing slot ends the read, so the indexes of the slots already read stay correct and
    // later ones are absent.
    if (close == std::string::npos) break;
    const std::string one = theme.substr(open, close - open);
    std::optional<std::uint32_t> color;
    // When several colours are given, the last <a:srgbClr> and then any <a:sysClr> "lastClr"
    // overwrite one another, so a system colour wins.
    for (const auto& rgb : XmlElements(one, "a:srgbClr")) {
      if (rgb.count("val") != 0) color = RgbColor({{"rgb", rgb.at("val")}});
    }
    for (const auto& system : XmlElements(one, "a:sysClr")) {
      if (system.count("lastClr") != 0) color = RgbColor({{"rgb", system.at("lastClr")}});
    }
    // A slot without a readable colour also ends the read.
    if (!color) break;
    colors.push_back(*color);
  }
  return colors;
}

// A sheet's tab colour from its <tabColor>: a colour of its own or of the
// theme (`theme`, the colours of ThemeColors), with its tint; none for a
// colour the file does not give (counted in `unread`).
std::optional<std::uint32_t> TabColorOf(const std::map<std::string, std::string>& attributes,
                                        const std::vector<std::uint32_t>& theme, int& unread) {
  // Without "tint" the tint is 0, which leaves the colour unchanged.
  const double tint = Number(attributes, "tint", 0.0);
  // An "rgb" of the tab's own is taken before any theme index.
  if (const auto rgb = RgbColor(attributes)) return Tinted(*rgb, tint);
  if (attributes.count("theme") != 0) {
    const int index = WholeNumber(attributes, "theme", -1);
    if (index >= 0 && index < static_cast<int>(theme.size()))
      return Tinted(theme[static_cast<std::size_t>(index)], tint);
  }
  // Only a theme index the theme does not hold, or an indexed colour, is counted; a <tabColor>
  // with neither, such as one with only "auto", gives no colour without counting.
  if (attributes.count("theme") != 0 || attributes.count("indexed") != 0) ++unread;
  return std::nullopt;
}

// The document's properties from the package's core and extended
// property parts (by their relationships), with their usual prefixes.
void ReadDocumentProperties(const TPreparedXlsx& archive, TWorkbookFileProperties& properties, int& unread) {
  // The package root's relationships name the property parts; a relation whose part is missing or
  // empty is skipped.
  for (const auto& [id, relation] : PartRelations(archive, "")) {
    std::string xml;
    if (!ReadEntry(archive, relation.second, xml)) continue;
    if (EndsWith(relation.first, "/core-properties")) {
      // Only these exact prefixed element names are searched, so each field is overwritten, with
      // an empty string when its element is absent.
      properties.Title = ElementText(xml, "dc:title");
      properties.Subject = ElementText(xml, "dc:subject");
      properties.Author = ElementText(xml, "dc:creator");
      properties.Keywords = ElementText(xml, "cp:keywords");
      properties.Comments = ElementText(xml, "dc:description");
      properties.Category = ElementText(xml, "cp:category");
      properties.Status = ElementText(xml, "cp:contentStatus");
      properties.LastModifiedBy = ElementText(xml, "cp:lastModifiedBy");
      properties.Created = PackageTime(ElementText(xml, "dcterms:created"));
    } else if (EndsWith(relation.first, "/extended-properties")) {
      properties.Manager = ElementText(xml, "Manager");
      properties.Company = ElementText(xml, "Company");
    } else if (EndsWith(relation.first, "/custom-properties")) {
      // Custom properties are read by their own reader, which adds what it cannot take to
      // `unread`.
      ReadCustomProperties(xml, properties.Custom, unread);
    }
  }
}

// A sheet's protection from its <sheetProtection>: an option set ("1",
// "true") locks what it names, one left out has the format's default
// (objects, scenarios and the selection of cells free, the rest locked).
std::optional<TSheetProtection> SheetProtectionOf(const std::map<std::string, std::string>& attributes) {
  // Without sheet="1" or "true" the sheet is not protected at all, whatever the other options say.
  if (!Flag(attributes, "sheet")) return std::nullopt;
  // An absent option gives the format's default, while a present one allows the action only when
  // it is not set, e.g. no "formatCells" gives false and formatCells="0" gives true.
  const auto allowed = [&](const char* key, bool lockedByDefault) {
    return attributes.count(key) == 0 ? !lockedByDefault : !Flag(attributes, key);
  };
  TSheetProtection p;
  p.SelectLockedCells = allowed("selectLockedCells", false);
  p.SelectUnlockedCells = allowed("selectUnlockedCells", false);
  p.FormatCells = allowed("formatCells", true);
  p.FormatColumns = allowed("formatColumns", true);
  p.FormatRows = allowed("formatRows", true);
  p.InsertColumns = allowed("insertColumns", true);
  p.InsertRows = allowed("insertRows", true);
  p.InsertHyperlinks = allowed("insertHyperlinks", true);
  p.DeleteColumns = allowed("deleteColumns", true);
  p.DeleteRows = allowed("deleteRows", true);
  p.Sort = allowed("sort", true);
  p.AutoFilter = allowed("autoFilter", true);
  p.PivotTables = allowed("pivotTables", true);
  p.EditObjects = allowed("objects", false);
  p.EditScenarios = allowed("scenarios", false);
  return p;
}

// The criteria of a sheet's filter from the part after its cells: each
// <filterColumn> with a list of values (<filters>) or one or two
// conditions (<customFilters>). A column with criteria of another kind (top
// 10, dynamic, colour, icon, date groups) or a list of more entries than
// the writer takes is counted in `leftOut`.
void ReadFilterColumns(const std::string& tail, TXlsxSheetSettings& sheet) {
  // Only the first <autoFilter> with a closing tag is read; a self-closing one gives no criteria.
  const std::size_t start = tail.find("<autoFilter");
  const std::size_t end = start == std::string::npos ? start : tail.find("</autoFilter>", start);
  if (end == std::string::npos) return;
  const std::string filter = tail.substr(start, end - start);
  static constexpr std::string_view kOpen = "<filterColumn";
  // Each piece runs from one "<filterColumn" to the next, the last one to the end of the filter.
  for (std::size_t at = filter.find(kOpen); at != std::string::npos;) {
    const std::size_t next = filter.find(kOpen, at + kOpen.size());
    const std::string one = filter.substr(at, next == std::string::npos ? std::string::npos : next - at);
    at = next;
    const auto heads = XmlElements(one, "filterColumn");
    if (heads.empty()) continue;
    TFilterColumn column;
    // "colId" counts from the filter's first column, so for A1:D10 it must lie in 0..3. This needs
    // sheet.AutoFilter set, which ReadSheetPart checks before the call.
    column.Column = WholeNumber(heads.front(), "colId", -1);
    bool writable = column.Column >= 0 && column.Column <= sheet.AutoFilter->Col2 - sheet.AutoFilter->Col1;
    for (const char* other : {"<top10", "<dynamicFilter", "<colorFilter", "<iconFilter", "<dateGroupItem"}) {
      writable = writable && one.find(other) == std::string::npos;
    }
    // blank="1" or "true" adds the blank cells as one more list entry.
    for (const auto& values : XmlElements(one, "filters")) column.Blanks = Flag(values, "blank");
    for (const auto& value : XmlElements(one, "filter")) {
      if (const auto it = value.find("val"); it != value.end()) column.Values.push_back(it->second);
    }
    for (const auto& conditions : XmlElements(one, "customFilters")) column.And = Flag(conditions, "and");
    for (const auto& condition : XmlElements(one, "customFilter")) {
      TFilterCondition c;
      if (const auto it = condition.find("operator"); it != condition.end()) c.Operator = it->second;
      if (const auto it = condition.find("val"); it != condition.end()) c.Value = it->second;
      // The empty operator stands for a condition without one.
      static constexpr std::string_view kOperators[] = {
          "", "equal", "notEqual", "greaterThan", "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
      writable =
          writable && std::find(std::begin(kOperators), std::end(kOperators), c.Operator) != std::end(kOperators);
      column.Conditions.push_back(std::move(c));
    }
    // A list is a column with values or with blanks chosen.
    const bool values = !column.Values.empty() || column.Blanks;
    // The writer counts a list's entries in 16 bits: a longer list is
    // left out (and counted) rather than written wrong.
    constexpr std::size_t kMostListEntries = 65535;
    // A column is kept only with at most two conditions, not both a list and conditions, and at
    // most 65535 entries; 65535 values plus blanks make 65536 and the column is left out.
    writable = writable && column.Conditions.size() <= 2 && !(values && !column.Conditions.empty()) &&
               column.Values.size() + (column.Blanks ? 1 : 0) <= kMostListEntries;
    // A column with neither a list nor conditions is dropped without being counted.
    if (!writable) {
      ++sheet.FilterColumnsLeftOut;
    } else if (values || !column.Conditions.empty()) {
      sheet.FilterColumns.push_back(std::move(column));
    }
  }
}

// The print titles of a sheet from the text of its name _xlnm.Print_Titles:
// "'Druck'!$1:$2", "Druck!$A:$B,Druck!$1:$1" (rows, columns or both).
void ReadPrintTitles(std::string_view text, TXlsxSheetSettings& sheet) {
  // Each comma-separated part is one range, e.g. "Druck!$A:$B,Druck!$1:$1" gives the columns A:B
  // and the row 1.
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    // Everything through the last '!' goes, so a quoted sheet name such as 'Druck' is dropped
    // whole.
    if (const std::size_t bang = part.rfind('!'); bang != std::string_view::npos) part.remove_prefix(bang + 1);
    std::string plain;
    for (const char c : part) {
      if (c != '$') plain += c;
    }
    const std::size_t colon = plain.find(':');
    // A part without a colon, such as a single cell, names no run and is skipped.
    if (colon == std::string::npos) continue;
    const std::string first = plain.substr(0, colon);
    const std::string last = plain.substr(colon + 1);
    int a = 0;
    int b = 0;
    // Both ends must be all digits, so "1:2" reads as rows while "A:B" fails here and is tried as
    // columns below; an empty end gives 0 and fails the range test.
    const bool rows =
        std::from_chars(first.data(), first.data() + first.size(), a).ptr == first.data() + first.size() &&
        std::from_chars(last.data(), last.data() + last.size(), b).ptr == last.data() + last.size();
    // A later rows part, or columns part below, overwrites an earlier one of the same kind.
    if (rows && a >= 1 && a <= b && b <= kMaxRows) {
      sheet.TitleRows = TLineRun{a, b};
      continue;
    }
    a = ColumnFromLetters(first);
    b = ColumnFromLetters(last);
    if (a >= 1 && a <= b && b <= kMaxCols) sheet.TitleCols = TLineRun{a, b};
  }
}

// The print titles of the workbook's sheets, from its defined names (the
// sheet by "localSheetId", 0-based in the order of <sheets>).
void ReadAllPrintTitles(const std::string& workbook, std::vector<TXlsxSheetSettings>& sheets) {
  // The space after the name keeps the <definedNames> container from matching.
  static constexpr std::string_view kOpen = "<definedName ";
  for (std::size_t at = workbook.find(kOpen); at != std::string::npos; at = workbook.find(kOpen, at + 1)) {
    const std::size_t tagEnd = XmlTagEnd(workbook, at);
    const std::size_t close = workbook.find("</definedName>", at);
    // The name needs both an opening tag and a closing tag after it; otherwise it is skipped.
    if (tagEnd == std::string::npos || close == std::string::npos || close < tagEnd) continue;
    // The attributes are read from the opening tag alone, not from the name's text.
    const auto attributes = XmlElements(workbook.substr(at, tagEnd + 1 - at), "definedName");
    if (attributes.empty()) continue;
    const auto name = attributes.front().find("name");
    if (name == attributes.front().end() || name->second != "_xlnm.Print_Titles") continue;
    // A name without "localSheetId" belongs to the whole workbook and gives no titles.
    const int sheet = WholeNumber(attributes.front(), "localSheetId", -1);
    if (sheet < 0 || sheet >= static_cast<int>(sheets.size())) continue;
    // The text between the tags is decoded, so &apos; around a sheet name becomes a quote before
    // ReadPrintTitles strips it.
    ReadPrintTitles(DecodeXmlEntities(std::string_view(workbook).substr(tagEnd + 1, close - tagEnd - 1)),
                    sheets[static_cast<std::size_t>(sheet)]);
  }
}

// The fonts of a styles part that are struck through, by font index: a
// <strike/> without a value or with a true one.
void ReadStruckFonts(const std::string& styles, std::vector<bool>& struck) {
  const std::size_t start = styles.find("<fonts");
  const std::size_t end = styles.find("</fonts>", start);
  if (start == std::string::npos || end == std::string::npos) return;
  // `part` starts after the '<' of "<fonts", and fontAt skips any "<fonts" so that only single
  // font elements are found.
  const std::string part = styles.substr(start + 1, end - start - 1);
  const auto fontAt = [&](std::size_t from) {
    std::size_t at = part.find("<font", from);
    while (at != std::string::npos && part.compare(at, 6, "<fonts") == 0) at = part.find("<font", at + 5);
    return at;
  };
  // Each font runs to the next font, so the entry pushed is at the font's index in <fonts>;
  // results are added after what `struck` already holds.
  for (std::size_t pos = fontAt(0); pos != std::string::npos;) {
    const std::size_t next = fontAt(pos + 5);
    const std::string one = part.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    bool on = false;
    // A <strike/> without "val" counts as struck, while val="0" does not; when there are several,
    // the last one wins.
    for (const auto& strike : XmlElements(one, "strike")) on = strike.count("val") == 0 || Flag(strike, "val");
    struck.push_back(on);
    pos = next;
  }
}

}  // namespace

// The settings of one worksheet part (`xml`) into `s`: view, page set-up,
// tab colour (`theme`: the theme's colours; one it does not give counted
// in `tabColorsLeftOut`), row height, hidden rows, filter, protection,
// print options, margins, header and footer, page breaks.
void ReadSheetPart(std::string_view xml, const std::vector<std::uint32_t>& theme, TXlsxSheetSettings& s,
                   int& tabColorsLeftOut) {
  // Everything but the cells: the part before and the part after them.
  std::string head(xml);
  std::string tail;
  // The settings are searched only outside the cells, so the head is the text before <sheetData
  // and the tail the text from </sheetData> on.
  if (const std::size_t cells = xml.find("<sheetData"); cells != std::string_view::npos) {
    head = std::string(xml.substr(0, cells));
    const std::size_t close = xml.rfind("</sheetData>");
    // Without a closing tag after the cells the tail is empty, so the filter, protection, print
    // options, margins, page set-up, header, footer and breaks are not read.
    tail = close == std::string_view::npos || close < cells ? std::string() : std::string(xml.substr(close));
    // Hidden rows are scanned in the cells alone, up to the close or to the end of the part when
    // there is none.
    s.HiddenRows = ScanHiddenRows(xml.substr(cells, close == std::string_view::npos ? xml.npos : close - cells));
  }
  // The last <sheetView> wins; a view without "zoomScale" sets 100, while "showGridLines" is
  // changed only when given.
  for (const auto& view : XmlElements(head, "sheetView")) {
    s.Zoom = WholeNumber(view, "zoomScale", 100);
    if (view.count("showGridLines") != 0) s.ShowGridLines = Flag(view, "showGridLines");
  }
  for (const auto& fit : XmlElements(head, "pageSetUpPr")) s.Page.FitToPages = Flag(fit, "fitToPage");
  // The last <tabColor> wins; a colour the theme does not hold is counted through TabColorOf.
  for (const auto& tab : XmlElements(head, "tabColor")) s.TabColor = TabColorOf(tab, theme, tabColorsLeftOut);
  for (const auto& format : XmlElements(head, "sheetFormatPr")) {
    // A default row height outside (0, 409] or unreadable keeps the value already in `s`.
    const double height = Number(format, "defaultRowHeight", s.DefaultRowHeight);
    if (height > 0.0 && height <= 409.0) s.DefaultRowHeight = height;
  }
  for (const auto& filter : XmlElements(tail, "autoFilter")) {
    const auto ref = filter.find("ref");
    if (ref != filter.end()) s.AutoFilter = ParseRange(ref->second);
  }
  // Criteria are read only when the filter's "ref" parsed into a range, which ReadFilterColumns
  // needs.
  if (s.AutoFilter) ReadFilterColumns(tail, s);
  for (const auto& protection : XmlElements(tail, "sheetProtection")) s.Protection = SheetProtectionOf(protection);
  for (const auto& options : XmlElements(tail, "printOptions")) {
    s.Page.HCenter = Flag(options, "horizontalCentered");
    s.Page.VCenter = Flag(options, "verticalCentered");
    s.Page.GridLines = Flag(options, "gridLines");
    // The single "headings" flag sets both the row and column headings.
    s.Page.RowHeading = s.Page.ColHeading = Flag(options, "headings");
  }
  for (const auto& margins : XmlElements(tail, "pageMargins")) {
    s.Page.LeftMargin = Number(margins, "left", s.Page.LeftMargin);
    s.Page.RightMargin = Number(margins, "right", s.Page.RightMargin);
    s.Page.TopMargin = Number(margins, "top", s.Page.TopMargin);
    s.Page.BottomMargin = Number(margins, "bottom", s.Page.BottomMargin);
    s.Page.HeaderMargin = Number(margins, "header", s.Page.HeaderMargin);
    s.Page.FooterMargin = Number(margins, "footer", s.Page.FooterMargin);
  }
  for (const auto& setup : XmlElements(tail, "pageSetup")) {
    // Absent attributes set these defaults (paper 9, scale 100, one page wide and tall) rather
    // than keep earlier values.
    s.Page.PaperSize = WholeNumber(setup, "paperSize", 9);
    s.Page.ScalePercent = WholeNumber(setup, "scale", 100);
    s.Page.PagesWide = WholeNumber(setup, "fitToWidth", 1);
    s.Page.PagesTall = WholeNumber(setup, "fitToHeight", 1);
    const auto orientation = setup.find("orientation");
    s.Page.Landscape = orientation != setup.end() && orientation->second == "landscape";
    const auto order = setup.find("pageOrder");
    // Only "overThenDown" gives left to right; any other or no page order gives false.
    s.Page.LeftToRight = order != setup.end() && order->second == "overThenDown";
    s.Page.NoColor = Flag(setup, "blackAndWhite");
  }
  // Only the odd-page header and footer are read; a missing one gives an empty string.
  s.Page.Header = ElementText(tail, "oddHeader");
  s.Page.Footer = ElementText(tail, "oddFooter");
  // The breaks of one group go into a set, so duplicates merge; an id below 1 or unreadable is
  // skipped.
  auto breaks = [&](const std::string& group, std::set<int>& into) {
    const std::size_t start = tail.find("<" + group);
    if (start == std::string::npos) return;
    const std::size_t end = tail.find("</" + group + ">", start);
    const std::string part = tail.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const auto& brk : XmlElements(part, "brk")) {
      const int at = WholeNumber(brk, "id", 0);
      if (at >= 1) into.insert(at);
    }
  };
  breaks("rowBreaks", s.RowBreaks);
  breaks("colBreaks", s.ColBreaks);
}

bool ReadXlsxSettings(TPreparedXlsx& archive, TXlsxSettings& settings, std::string& error) {
  try {
    std::string workbookPart;
    // The root relationship of type officeDocument names the workbook part; for several, the last
    // one wins.
    for (const auto& [id, relation] : PartRelations(archive, "")) {
      if (EndsWith(relation.first, "/officeDocument")) workbookPart = relation.second;
    }
    std::string workbook;
    if (workbookPart.empty() || !ReadEntry(archive, workbookPart, workbook)) {
      error = "no workbook part";
      return false;
    }
    // The workbook's own relationships lead to its sheets, theme and styles.
    const auto targets = PartRelations(archive, workbookPart);
    for (const auto& view : XmlElements(workbook, "workbookView")) {
      // Without "activeTab" the active sheet is 0; the last view wins.
      settings.ActiveSheet = WholeNumber(view, "activeTab", 0);
    }
    for (const auto& properties : XmlElements(workbook, "workbookPr")) {
      settings.Properties.Date1904 = Flag(properties, "date1904");
    }
    ReadDocumentProperties(archive, settings.Properties, settings.CustomPropertiesLeftOut);
    std::vector<std::uint32_t> theme;
    // The last theme relation with a readable part wins; without one the list stays empty and
    // every theme tab colour is counted as left out.
    for (const auto& [id, relation] : targets) {
      std::string themeXml;
      if (EndsWith(relation.first, "/theme") && ReadEntry(archive, relation.second, themeXml)) {
        theme = ThemeColors(themeXml);
      }
    }
    // Sheets are taken in the order of <sheets>; the index of each in settings.Sheets is the one
    // localSheetId refers to.
    for (const auto& sheet : XmlElements(workbook, "sheet")) {
      TXlsxSheetSettings s;
      const auto id = sheet.find("id");
      // A sheet whose relation or part is missing is read from empty text, so it keeps the default
      // settings and later sheets keep their indexes.
      const std::string_view xml = id != sheet.end() && targets.count(id->second) != 0
                                       ? archive.Part(targets.at(id->second).second)
                                       : std::string_view();
      const std::size_t index = settings.Sheets.size();
      // The per-sheet entries are moved out of the archive, which is why it is taken non-const;
      // they are left moved-from.
      if (index < archive.Numbers.size()) s.Numbers = std::move(archive.Numbers[index]);
      if (index < archive.FormattedEmpty.size()) s.FormattedEmpty = std::move(archive.FormattedEmpty[index]);
      ReadSheetPart(xml, theme, s, settings.TabColorsLeftOut);
      settings.Sheets.push_back(std::move(s));
    }
    // Print titles come after all sheets exist, because they index into settings.Sheets.
    ReadAllPrintTitles(workbook, settings.Sheets);
    std::string styles;
    std::string stylesPart;
    for (const auto& [id, relation] : targets) {
      if (EndsWith(relation.first, "/styles")) stylesPart = relation.second;
    }
    if (!stylesPart.empty() && ReadEntry(archive, stylesPart, styles)) {
      ReadStruckFonts(styles, settings.StruckFonts);
      const std::size_t start = styles.find("<cellXfs");
      const std::size_t end = styles.find("</cellXfs>", start);
      if (start != std::string::npos && end != std::string::npos) {
        const std::string part = styles.substr(start, end - start);
        // Each <xf> with the <alignment> that follows it before the next <xf>.
        std::size_t pos = part.find("<xf");
        while (pos != std::string::npos) {
          const std::size_t next = part.find("<xf", pos + 3);
          const std::string one = part.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
          TXlsxFormatSettings format;
          for (const auto& xf : XmlElements(one, "xf")) format.QuotePrefix = Flag(xf, "quotePrefix");
          for (const auto& protection : XmlElements(one, "protection")) {
            // A <protection> without "locked" leaves the cell locked; without any <protection> the
            // format keeps its default.
            format.Locked = protection.count("locked") == 0 || Flag(protection, "locked");
            format.Hidden = Flag(protection, "hidden");
          }
          for (const auto& alignment : XmlElements(one, "alignment")) {
            format.Wrap = Flag(alignment, "wrapText");
            format.Horizontal = HorizontalCode(alignment);
            // Rotation 255 gives code 1, 45 to 90 code 2 and 135 to 180 code 3, e.g. 90 gives 2;
            // any other angle, such as 30, keeps the default.
            const int rotation = WholeNumber(alignment, "textRotation", 0);
            if (rotation == 255)
              format.Orientation = 1;
            else if (rotation >= 45 && rotation <= 90)
              format.Orientation = 2;
            else if (rotation >= 135 && rotation <= 180)
              format.Orientation = 3;
          }
          settings.CellFormats.push_back(format);
          pos = next;
        }
      }
    }
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

}  // namespace kvx::workbook
