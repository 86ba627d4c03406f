// Dates as the ledger holds them: free text of up to 8 characters, typed by
// the user, read here in the common American forms.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace brambledge {

struct CalendarDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const CalendarDate&) const = default;
};

// The years two digits stand for in the ledger's dates: 69 to 99 are 1969
// to 1999, 00 to 68 are 2000 to 2068.
inline constexpr int kFirstTwoDigitYear = 1969;
inline constexpr int kLastTwoDigitYear = 2068;

// The year of the window that the two digits 0 to 99 stand for.
int yearOfTwoDigits(int twoDigits);

// Whether the day is one of the calendar (02/29 only in a leap year).
bool isCalendarDay(int year, int month, int day);

// Reads MM/DD/YY, MM-DD-YY or MM/DD/YYYY (also with a dash), month and day
// with or without their leading zero; blanks and zero bytes around the text
// are ignored. Both separators must be the same. A two-digit year is read
// by yearOfTwoDigits; a four-digit year must lie between 1900 and 2099. nullopt for anything else,
// a day the month does not have included (02/29/83, 04/31/84).
std::optional<CalendarDate> readLedgerDate(std::string_view text);

// The date as YYYY-MM-DD.
std::string isoDate(const CalendarDate& date);

}  // namespace brambledge
