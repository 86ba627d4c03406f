/*
 * Counts the leading journal transactions that carry the opening description and the first one's
 * date; the first mismatch ends the count.
 */
#include "common/opening_transactions.h"

#include "common/output_text.h"

namespace brambledge {

std::size_t openingTransactionCount(const Books& books) {
  std::size_t count = 0;
  for (const JournalTransaction& transaction : books.journal) {
    if (fieldText(transaction.description) != kOpeningDescription) break;
    if (fieldText(transaction.date) != fieldText(books.journal.front().date)) break;
    ++count;
  }
  return count;
}

}  // namespace brambledge
