// The CSV table, one row per transaction.
#include "account_names.h"
#include "book_writers.h"
#include "common/output_text.h"

namespace brambledge {

namespace {

// The transaction's own notes come first, then the postings' with the side put before them: a note
// "a" and a debit note "b" give "a; debit b". With no notes the field is empty.
std::string joinedNotes(const BookTransaction& transaction) {
  std::vector<std::string> notes = transaction.notes;
  if (!transaction.debit.note.empty()) notes.push_back("debit " + transaction.debit.note);
  if (!transaction.credit.note.empty()) notes.push_back("credit " + transaction.credit.note);
  std::string joined;
  for (const std::string& note : notes) joined += (joined.empty() ? "" : "; ") + note;
  return joined;
}

}  // namespace

// The header and the rows list the same eleven fields in the same order by hand, so a column added
// to one needs its place in the other.
std::string csvTable(const ExportedBooks& books, std::string_view commodity) {
  std::string text = csvRow({"number", "date as typed", "date as read", "description", "amount",
                             "commodity", "debit account number", "debit account name",
                             "credit account number", "credit account name", "comment"});
  for (const BookTransaction& transaction : books.transactions) {
    // The posting holds a position in books.accounts, not the account number shown in the row.
    const BookAccount& debit = books.accounts[transaction.debit.account];
    const BookAccount& credit = books.accounts[transaction.credit.account];
    text += csvRow({std::to_string(transaction.number), transaction.typedDate,
                    isoDate(transaction.date), transaction.description,
                    decimalAmount(transaction.amount), std::string(commodity),
                    accountNumberText(debit.number), debit.name, accountNumberText(credit.number),
                    credit.name, joinedNotes(transaction)});
  }
  return text;
}

}  // namespace brambledge
