// The date of the opening transactions when none is given.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brambledge {

// The first of January after the latest of the dates that read as a date
// (readLedgerDate), as MM/DD/YY ("01/01/84") while the two-digit year reads
// back as that year (1969 to 2068), as M/D/YYYY ("1/1/2069") otherwise.
// nullopt when no date reads as one, or when the year after the latest
// would be beyond the years a date can hold (2099).
std::optional<std::string> firstOfJanuaryAfter(const std::vector<std::string>& storedDates);

}  // namespace brambledge
