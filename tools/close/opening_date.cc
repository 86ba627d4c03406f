/*
 * Finds the first of January after the latest stored date, passing over texts that do not read as
 * dates.
 */
#include "opening_date.h"

#include <algorithm>

#include "common/ledger_date.h"

namespace brambledge {

std::optional<std::string> firstOfJanuaryAfter(const std::vector<std::string>& storedDates) {
  std::optional<CalendarDate> latest;
  for (const std::string& stored : storedDates) {
    if (const auto date = readLedgerDate(stored))
      latest = latest ? std::max(*latest, *date) : *date;
  }
  if (!latest) return std::nullopt;
  const int year = latest->year + 1;
  // Adding 100 keeps the leading zero: 2005 gives 105, then 05.
  const std::string twoDigits = std::to_string(100 + year % 100).substr(1);
  const std::string shortForm = "01/01/" + twoDigits;
  // Two digits drop the century, so the short form has to read back as the same year.
  if (readLedgerDate(shortForm) == CalendarDate{year, 1, 1}) return shortForm;
  const std::string longForm = "1/1/" + std::to_string(year);
  if (readLedgerDate(longForm)) return longForm;
  return std::nullopt;
}

}  // namespace brambledge
