// The CSV table, one row per transaction.
#include "account_names.h"
#include "book_writers.h"
#include "export_text.h"

namespace brambledge {

namespace {

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

std::string csvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += csvField(fields[i]);
  }
  return row + "\r\n";
}

std::string joinedNotes(const BookTransaction& transaction) {
  std::vector<std::string> notes = transaction.notes;
  if (!transaction.debit.note.empty()) notes.push_back("debit " + transaction.debit.note);
  if (!transaction.credit.note.empty()) notes.push_back("credit " + transaction.credit.note);
  std::string joined;
  for (const std::string& note : notes) joined += (joined.empty() ? "" : "; ") + note;
  return joined;
}

}  // namespace

std::string csvTable(const ExportedBooks& books) {
  const std::vector<std::string> names = ledgerAccountNames(books.accounts);
  std::string text = csvRow({"number", "date as typed", "date as read", "description", "amount",
                             "debit account", "credit account", "comment"});
  for (const BookTransaction& transaction : books.transactions) {
    text += csvRow({std::to_string(transaction.number), transaction.typedDate,
                    isoDate(transaction.date), transaction.description,
                    decimalAmount(transaction.amount), names[transaction.debit.account],
                    names[transaction.credit.account], joinedNotes(transaction)});
  }
  return text;
}

}  // namespace brambledge
