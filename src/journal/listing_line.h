// A transaction's line of the general journal listing: its number and its
// five fields through the listing's masks, as the screen shows it from
// column 1, laid out once for the screen and the paper. The listing prints
// through it; brambledge-import shows what it would add in the same layout.
#pragma once

#include <string>
#include <string_view>

#include "services/field_mask.h"
#include "shell/books.h"

namespace brambledge {

inline constexpr std::string_view kJournalColumnHeadings =
    "NUMBR   DATE    TRANSACTION            AMOUNT     DEBIT   CREDIT";

// Lays out one line after another, keeping the masks' walks and the line's
// storage. Both account numbers go through the one account mask, used
// again from its start for the second.
class JournalListingLayout {
 public:
  // The line's characters, in the PC character set, without a line end;
  // valid until the next call. `amount` is the transaction's amount by the
  // text-to-number rule.
  std::string_view layOut(int number, const JournalTransaction& transaction, double amount);

 private:
  MaskWalk number_{FieldMask("###    ")};
  MaskWalk date_{FieldMask("\\       \\")};
  MaskWalk description_{FieldMask("\\                   \\")};
  MaskWalk amount_{FieldMask("######.##     ")};
  MaskWalk account_{FieldMask("\\       \\")};
  std::string text_;
};

}  // namespace brambledge
