/*
 * Builds the workbook's cell style for an .xlsx cell format from the library's styles and the
 * settings read beside them. NumberFormatsById gathers the file's own number format codes once,
 * and StyleFromFormat is then called per format index. Wrap, orientation, quote prefix, protection
 * and any horizontal code come from the settings when the index lies within them. Font, fill,
 * borders, number format and alignment come from the library's format. Small helpers pack colours
 * and map border styles to the workbook's numbers.
 */
#include "workbook/xlsx_read_styles.h"

#include <orcus/spreadsheet/styles.hpp>

#include "workbook/number_format.h"

namespace kvx::workbook {

namespace {

namespace ss = orcus::spreadsheet;

// Red goes in bits 16–23, green in 8–15 and blue in 0–7, with alpha dropped; for example (255,
// 128, 0) gives 0xFF8000.
std::uint32_t Rgb(const ss::color_t& color) {
  return (static_cast<std::uint32_t>(color.red) << 16) | (static_cast<std::uint32_t>(color.green) << 8) | color.blue;
}

// Several library styles collapse onto one number: every dashed or dash-dot kind gives 3, both
// double kinds give 6, and solid shares 1 with thin. Any style not listed, including none, gives
// 0.
int BorderStyle(ss::border_style_t style) {
  switch (style) {
    case ss::border_style_t::thin:
      return 1;
    case ss::border_style_t::medium:
      return 2;
    case ss::border_style_t::dashed:
    case ss::border_style_t::medium_dashed:
    case ss::border_style_t::dash_dot:
    case ss::border_style_t::dash_dot_dot:
    case ss::border_style_t::medium_dash_dot:
    case ss::border_style_t::medium_dash_dot_dot:
    case ss::border_style_t::slant_dash_dot:
    case ss::border_style_t::fine_dashed:
      return 3;
    case ss::border_style_t::dotted:
      return 4;
    case ss::border_style_t::thick:
      return 5;
    case ss::border_style_t::double_border:
    case ss::border_style_t::double_thin:
      return 6;
    case ss::border_style_t::hair:
      return 7;
    case ss::border_style_t::solid:
      return 1;
    default:
      return 0;
  }
}

TBorderLine BorderLine(const ss::border_attrs_t& attrs) {
  TBorderLine line;
  line.Style = BorderStyle(attrs.style);
  // An edge with style 0 keeps TBorderLine's default colour, so only drawn lines carry one.
  if (line.Style != 0) line.Color = Rgb(attrs.border_color);
  return line;
}

}  // namespace

std::map<std::size_t, std::string> NumberFormatsById(const ss::styles& styles) {
  std::map<std::size_t, std::string> codes;
  // Indices the library returns null for are skipped, and a later format with the same identifier
  // replaces an earlier one.
  for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
    if (const ss::number_format_t* number = styles.get_number_format(i)) {
      codes[number->identifier] = std::string(number->format_string);
    }
  }
  return codes;
}

TCellStyle StyleFromFormat(const ss::styles& styles, const std::map<std::size_t, std::string>& codes,
                           const TXlsxSettings& settings, std::size_t xf) {
  TCellStyle style;
  // The settings may list fewer formats than the library, so each use of CellFormats is guarded by
  // this bound.
  if (xf < settings.CellFormats.size()) {
    style.Alignment.Wrap = settings.CellFormats[xf].Wrap;
    style.Alignment.Orientation = settings.CellFormats[xf].Orientation;
    style.QuotePrefix = settings.CellFormats[xf].QuotePrefix;
  }
  const ss::cell_format_t* format = styles.get_cell_format(xf);
  // An index the library does not know yields a style holding only the settings' fields.
  if (format == nullptr) return style;
  if (const ss::font_t* font = styles.get_font(format->font)) {
    if (!font->name.empty()) style.Font.Face = std::string(font->name);
    // A size of 0 or less leaves the style's default size.
    if (font->size > 0) style.Font.Size = font->size;
    style.Font.Bold = font->bold;
    style.Font.Italic = font->italic;
    style.Font.Underline = font->underline_style != ss::underline_t::none;
    style.Font.Strikeout = font->strikethrough_style != ss::strikethrough_style_t::none;
    style.Font.Color = Rgb(font->color);
  }
  if (const ss::fill_t* fill = styles.get_fill(format->fill)) {
    const int pattern = static_cast<int>(fill->pattern_type);
    // Only pattern type values 1 to 18 are taken; any other leaves the pattern, and its colours,
    // at their defaults.
    if (pattern >= 1 && pattern <= 18) {
      style.Pattern.Pattern = pattern;
      style.Pattern.Foreground = Rgb(fill->fg_color);
      // Pattern value 1 ignores the library's background colour and uses a fixed 0xFFFFFF.
      style.Pattern.Background = pattern == 1 ? 0xFFFFFF : Rgb(fill->bg_color);
    }
  }
  if (const ss::border_t* border = styles.get_border(format->border)) {
    style.Borders.Left = BorderLine(border->left);
    style.Borders.Right = BorderLine(border->right);
    style.Borders.Top = BorderLine(border->top);
    style.Borders.Bottom = BorderLine(border->bottom);
  }
  // The settings' protection wins over the library's; in the fallback, a cell counts as hidden if
  // either hidden flag is set.
  if (xf < settings.CellFormats.size()) {
    style.Protection.Locked = settings.CellFormats[xf].Locked;
    style.Protection.Hidden = settings.CellFormats[xf].Hidden;
  } else if (const ss::protection_t* protection = styles.get_protection(format->protection)) {
    style.Protection.Locked = protection->locked;
    style.Protection.Hidden = protection->formula_hidden || protection->hidden;
  }
  // Applied after the font is read, so a font marked in StruckFonts is struck even where the
  // library reports no strikethrough.
  if (format->font < settings.StruckFonts.size() && settings.StruckFonts[format->font]) style.Font.Strikeout = true;
  // The cell format names its number format by identifier: a code of the
  // file's own, or a built-in format by its number alone.
  const auto code = codes.find(format->number_format);
  style.NumberFormat = code != codes.end() ? code->second : BuiltinNumberFormat(format->number_format);
  // General is stored as an empty code, so it gets no NumberFormatId.
  if (style.NumberFormat == "General") style.NumberFormat.clear();
  if (!style.NumberFormat.empty()) {
    // Example: identifier 14 with no own code takes BuiltinNumberFormat(14) and keeps 14 as its
    // id; an own code gets kOwnNumberFormatId instead.
    style.NumberFormatId = code != codes.end() ? kOwnNumberFormatId : static_cast<std::uint16_t>(format->number_format);
  }
  switch (format->hor_align) {
    case ss::hor_alignment_t::left:
      style.Alignment.Horizontal = kAlignLeft;
      break;
    case ss::hor_alignment_t::center:
      style.Alignment.Horizontal = kAlignCentre;
      break;
    case ss::hor_alignment_t::right:
      style.Alignment.Horizontal = kAlignRight;
      break;
    case ss::hor_alignment_t::filled:
      style.Alignment.Horizontal = kAlignFill;
      break;
    case ss::hor_alignment_t::justified:
      style.Alignment.Horizontal = kAlignJustify;
      break;
    case ss::hor_alignment_t::distributed:
      // Distributed has no own value and is read as justified; alignments not listed leave the
      // default.
      style.Alignment.Horizontal = kAlignJustify;
      break;
    default:
      break;
  }
  // The code the file names wins: orcus knows no "centerContinuous".
  if (xf < settings.CellFormats.size() && settings.CellFormats[xf].Horizontal != 0) {
    style.Alignment.Horizontal = settings.CellFormats[xf].Horizontal;
  }
  // Top maps to 1 and middle to 2; bottom and the rest leave the default vertical alignment.
  switch (format->ver_align) {
    case ss::ver_alignment_t::top:
      style.Alignment.Vertical = 1;
      break;
    case ss::ver_alignment_t::middle:
      style.Alignment.Vertical = 2;
      break;
    default:
      break;
  }
  return style;
}

}  // namespace kvx::workbook
