// The journal for ledger and hledger.
#include <string_view>

#include "account_names.h"
#include "book_writers.h"
#include "common/output_text.h"

namespace brambledge {

namespace {

std::string heading(const ExportedBooks& books, std::string_view baseName) {
  std::string text = "; The books of the Brambledge ledger " + oneLineText(baseName);
  if (!books.companyName.empty()) text += ": " + books.companyName;
  return text + "\n; Written by brambledge-export for ledger and hledger.\n\n";
}

// ledger and hledger both read the commodity's display from the format
// line: two decimals, no thousands separator, the code after the number.
std::string commodityDirective(std::string_view commodity) {
  const std::string code(commodity);
  return "commodity " + code + "\n    format 1000.00 " + code + "\n\n";
}

// The description as both tools read it whole: a ";" would start a comment,
// and hledger takes what comes after a "|" as a note apart from the payee.
// A ";" becomes a "," and a "|" the broken bar, which looks like it.
std::string ledgerDescription(std::string_view typed) {
  std::string description;
  for (const char c : typed) {
    if (c == ';') {
      description += ',';
    } else if (c == '|') {
      description += "\xC2\xA6";  // U+00A6 in UTF-8
    } else {
      description += c;
    }
  }
  return description;
}

std::string transactionText(const BookTransaction& transaction,
                            const std::vector<std::string>& names, std::string_view commodity) {
  std::vector<std::string> notes = transaction.notes;
  const std::string description = ledgerDescription(transaction.description);
  if (description != transaction.description) {
    notes.push_back("description \"" + transaction.description + "\" as typed");
  }
  std::string text = isoDate(transaction.date) + " (" + std::to_string(transaction.number) + ")";
  if (!description.empty()) text += " " + description;
  text += "\n";
  for (const std::string& note : notes) text += "    ; " + note + "\n";
  text += postingLine("    ", names[transaction.debit.account],
                      commodityAmount(transaction.amount, commodity), transaction.debit.note) +
          "\n";
  text += postingLine("    ", names[transaction.credit.account],
                      commodityAmount(-transaction.amount, commodity), transaction.credit.note) +
          "\n";
  return text;
}

}  // namespace

std::string ledgerJournal(const ExportedBooks& books, std::string_view baseName,
                          std::string_view commodity) {
  const std::vector<std::string> names = ledgerAccountNames(books.accounts);
  std::string text = heading(books, baseName) + commodityDirective(commodity);
  for (std::size_t i = 0; i < books.accounts.size(); ++i) {
    for (const std::string& note : books.accounts[i].notes) text += "; " + note + "\n";
    text += "account " + names[i] + "\n";
  }
  for (const BookTransaction& transaction : books.transactions) {
    text += "\n" + transactionText(transaction, names, commodity);
  }
  return text;
}

}  // namespace brambledge
