// The desktops the tests write and read files on, as the program takes them
// from the locale, and a date as a user of one types it.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/globals.h"

namespace kvx::test {

inline constexpr auto kDayFirst = TShortDateOrder::DayMonthYear;
inline constexpr auto kMonthFirst = TShortDateOrder::MonthDayYear;
inline constexpr auto kYearFirst = TShortDateOrder::YearMonthDay;

// The separators and short date order of each desktop: decimal, list, date
// and time separator, thousands, date order, and where that is year first
// the long date's order of day and month.
struct TDesktop {
  const char* Name;
  TIntlSeparators Separators;
};
inline const TDesktop kDesktops[] = {
    {"de_DE", {',', ';', '.', ':', '.', kDayFirst}},  {"de_CH", {'.', ';', '.', ':', '\'', kDayFirst}},
    {"fr_FR", {',', ';', '/', ':', ' ', kDayFirst}},  {"ru_RU", {',', ';', '.', ':', ' ', kDayFirst}},
    {"sv_SE", {',', ';', '-', ':', ' ', kYearFirst, kDayFirst}},
    {"en_US", {'.', ',', '/', ':', ',', kMonthFirst}},
    {"en_GB", {'.', ',', '/', ':', ',', kDayFirst}},  {"ja_JP", {'.', ',', '/', ':', ',', kYearFirst, kMonthFirst}},
    {"hi_IN", {'.', ',', '/', ':', ',', kDayFirst}},  {"ar_EG", {'.', ',', '/', ':', ',', kDayFirst}},
    {"de_AT", {',', ';', '-', ':', '.', kYearFirst, kDayFirst}},
    {"de_LU", {',', ';', '-', ':', '.', kYearFirst, kDayFirst}},
};

// The desktop of kDesktops named `name`.
inline const TDesktop& DesktopNamed(std::string_view name) {
  for (const TDesktop& desktop : kDesktops) {
    if (name == desktop.Name) return desktop;
  }
  throw std::invalid_argument(std::string(name));
}

// A date as a user of the desktop types it: day and month in two digits,
// the year written `year`, in the desktop's order and with its separator.
inline std::string TypedDate(const TIntlSeparators& s, const std::string& year, int month, int day) {
  const auto twoDigits = [](int n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  const std::string mark(1, s.Date), m = twoDigits(month), d = twoDigits(day);
  switch (s.DateOrder) {
    case kMonthFirst:
      return m + mark + d + mark + year;
    case kYearFirst:
      return year + mark + m + mark + d;
    case kDayFirst:
      break;
  }
  return d + mark + m + mark + year;
}

}  // namespace kvx::test
