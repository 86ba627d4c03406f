#include "common/ledger_date.h"

#include <cstdio>
#include <vector>

namespace brambledge {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2099;
// Two-digit years below this are in the 2000s.
constexpr int kCenturyPivot = 69;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

std::string_view withoutPadding(std::string_view text) {
  const auto isPadding = [](char c) { return c == ' ' || c == '\0'; };
  while (!text.empty() && isPadding(text.front())) text.remove_prefix(1);
  while (!text.empty() && isPadding(text.back())) text.remove_suffix(1);
  return text;
}

// The runs of digits between separators; nullopt when the text holds
// anything but digits and one kind of separator.
std::optional<std::vector<std::string_view>> splitDigitGroups(std::string_view text) {
  const std::size_t first = text.find_first_of("/-");
  if (first == std::string_view::npos) return std::nullopt;
  const char separator = text[first];
  std::vector<std::string_view> groups;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] >= '0' && text[i] <= '9') continue;
    if (i < text.size() && text[i] != separator) return std::nullopt;
    groups.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return groups;
}

int digitsValue(std::string_view digits) {
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

}  // namespace

std::optional<CalendarDate> readLedgerDate(std::string_view text) {
  const auto groups = splitDigitGroups(withoutPadding(text));
  if (!groups || groups->size() != 3) return std::nullopt;
  const std::string_view month = (*groups)[0];
  const std::string_view day = (*groups)[1];
  const std::string_view year = (*groups)[2];
  if (month.empty() || month.size() > 2 || day.empty() || day.size() > 2) return std::nullopt;
  if (year.size() != 2 && year.size() != 4) return std::nullopt;

  CalendarDate date{digitsValue(year), digitsValue(month), digitsValue(day)};
  if (year.size() == 2) date.year += date.year < kCenturyPivot ? 2000 : 1900;
  if (date.year < kFirstYear || date.year > kLastYear) return std::nullopt;
  if (date.month < 1 || date.month > 12) return std::nullopt;
  if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) return std::nullopt;
  return date;
}

std::string isoDate(const CalendarDate& date) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace brambledge
