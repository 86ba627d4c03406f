/*
 * Builds one journal listing line by running six values through five masks into a text buffer
 * reused from call to call.
 */
#include "journal/listing_line.h"

#include "services/numbers.h"

namespace brambledge {

std::string_view JournalListingLayout::layOut(int number, const JournalTransaction& transaction,
                                              double amount) {
  text_.clear();
  // The walks outlive the call; without the rewind a line would start wherever the previous one
  // left its masks.
  for (MaskWalk* walk : {&number_, &date_, &description_, &amount_, &account_}) walk->rewind();
  number_.appendNumber(text_, number, Precision::kSingle);
  date_.appendText(text_, transaction.date);
  description_.appendText(text_, transaction.description);
  amount_.appendNumber(text_, amount, Precision::kDouble);
  account_.appendText(text_, transaction.debitAccount);
  account_.appendText(text_, transaction.creditAccount);
  return text_;
}

}  // namespace brambledge
