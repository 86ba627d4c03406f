// A transaction's line of the general journal listing: its number and its
// five fields through the listing's masks, as the screen shows it from
// column 1. The listing prints through these masks; brambledge-import shows
// what it would add in the same layout.
#pragma once

#include <string>
#include <string_view>

#include "shell/books.h"

namespace brambledge {

inline constexpr std::string_view kJournalColumnHeadings =
    "NUMBR   DATE    TRANSACTION            AMOUNT     DEBIT   CREDIT";

// The masks of the line's items: the number, the date, the description, the
// amount (its text by the text-to-number rule), and both account numbers
// through the one account mask, used again from its start for the second.
inline constexpr std::string_view kJournalNumberMask = "###    ";
inline constexpr std::string_view kJournalDateMask = "\\       \\";
inline constexpr std::string_view kJournalDescriptionMask = "\\                   \\";
inline constexpr std::string_view kJournalAmountMask = "######.##     ";
inline constexpr std::string_view kJournalAccountMask = "\\       \\";

// The line's characters, in the PC character set, without a line end.
// Fatal: an amount beyond the number range, "Overflow".
std::string journalListingLine(int number, const JournalTransaction& transaction);

}  // namespace brambledge
