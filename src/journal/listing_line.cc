#include "journal/listing_line.h"

#include "services/field_mask.h"
#include "services/numbers.h"

namespace brambledge {

std::string journalListingLine(int number, const JournalTransaction& transaction) {
  std::string line;
  MaskWalk(std::string(kJournalNumberMask)).appendNumber(line, number, Precision::kSingle);
  MaskWalk(std::string(kJournalDateMask)).appendText(line, transaction.date);
  MaskWalk(std::string(kJournalDescriptionMask)).appendText(line, transaction.description);
  MaskWalk(std::string(kJournalAmountMask))
      .appendNumber(line, textToNumber(transaction.amount), Precision::kDouble);
  MaskWalk accounts{std::string(kJournalAccountMask)};
  accounts.appendText(line, transaction.debitAccount);
  accounts.appendText(line, transaction.creditAccount);
  return line;
}

}  // namespace brambledge
