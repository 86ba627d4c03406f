/*
 * Turns a typed date into a checked year, month and day, and a date back into YYYY-MM-DD text.
 * Reading strips the padding, cuts the text into digit groups and checks their lengths before
 * converting them, so the conversion itself checks nothing. A two-digit year gets its century
 * before the range and calendar checks see it.
 */
#include "common/ledger_date.h"

#include <chrono>
#include <cstdio>
#include <vector>

#include "services/trimmed.h"

namespace brambledge {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2099;

// The runs of digits between separators; nullopt when the text holds
// anything but digits and one kind of separator.
std::optional<std::vector<std::string_view>> splitDigitGroups(std::string_view text) {
  const std::size_t first = text.find_first_of("/-");
  if (first == std::string_view::npos) return std::nullopt;
  const char separator = text[first];
  std::vector<std::string_view> groups;
  std::size_t start = 0;
  // Runs one step past the end to close the last group. A separator at either end gives an empty
  // group, which the caller's length checks refuse.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size() && text[i] != separator) return std::nullopt;
    groups.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return groups;
}

// The caller passes one to four digits, so the value stays at most 9999.
int digitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

int yearOfTwoDigits(int twoDigits) {
  // 69 gives 1969 and stays; 68 gives 1968, below the window, and becomes 2068.
  const int year = 1900 + twoDigits;
  return year < kFirstTwoDigitYear ? year + 100 : year;
}

bool isCalendarDay(int year, int month, int day) {
  // Must precede the casts below, where a negative number would become a large unsigned one.
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  return std::chrono::year_month_day{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}}
      .ok();
}

std::optional<CalendarDate> readLedgerDate(std::string_view text) {
  const auto groups = splitDigitGroups(trimmed(text, kFieldPadding));
  if (!groups || groups->size() != 3) return std::nullopt;
  const std::string_view month = (*groups)[0];
  const std::string_view day = (*groups)[1];
  const std::string_view year = (*groups)[2];
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2) return std::nullopt;
  if (year.size() != 2 && year.size() != 4) return std::nullopt;

  CalendarDate date{digitsValue(year), digitsValue(month), digitsValue(day)};
  // The digit count decides, not the value: "0084" stays year 84 and is refused below.
  if (year.size() == 2) date.year = yearOfTwoDigits(date.year);
  if (date.year < kFirstYear || date.year > kLastYear) return std::nullopt;
  if (!isCalendarDay(date.year, date.month, date.day)) return std::nullopt;
  return date;
}

std::string isoDate(const CalendarDate& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace brambledge
