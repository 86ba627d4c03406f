// A bank's CSV statement read by its rules into rows to import.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "import_rules.h"
#include "source_row.h"

namespace brambledge {

// The rows of the statement `text` (its bytes, UTF-8 or Latin-1), named as
// coming from `file`, after the rules' header rows. Money in (a positive
// amount, or amount-in) debits account1 and credits account2; money out
// the other way round; the amount is never negative. The other account is
// the first matching "if" rule's, else account2, else to be learned. A row
// whose date or amount cannot be read is given with its refusal. Throws
// CsvError when the text is not CSV.
std::vector<SourceRow> readBankStatement(std::string_view text, const ImportRules& rules,
                                         const std::string& file);

// The date a field holds by a date format (ImportRules::dateFormat): %d and
// %m one or two digits, %Y four, %y two (69 to 99 the 1900s, as the program's
// dates), other characters as they stand. None when it holds no such date or
// no day of the calendar.
std::optional<CalendarDate> readFormattedDate(std::string_view field, std::string_view format);

}  // namespace brambledge
