// The beancount file.
#include "account_names.h"
#include "book_writers.h"
#include "export_text.h"

namespace brambledge {

namespace {

// A beancount string: in double quotes, with backslashes and double quotes
// escaped.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c;
  }
  return result + "\"";
}

std::string heading(const ExportedBooks& books, std::string_view baseName) {
  const std::string title = books.companyName.empty() ? oneLineText(baseName) : books.companyName;
  return "; The books of the Brambledge ledger " + oneLineText(baseName) +
         "\n; Written by brambledge-export for beancount.\n" + "option \"title\" " + quoted(title) +
         "\noption \"operating_currency\" \"" + std::string(kCommodity) + "\"\n\n";
}

std::string amountText(double amount) {
  return decimalAmount(amount) + " " + std::string(kCommodity);
}

std::string transactionText(const BookTransaction& transaction,
                            const std::vector<std::string>& names) {
  std::string text = isoDate(transaction.date) + " * " + quoted(transaction.description) + "\n";
  text += "  code: \"" + std::to_string(transaction.number) + "\"\n";
  for (const std::string& note : transaction.notes) text += "  ; " + note + "\n";
  text += postingLine("  ", names[transaction.debit.account], amountText(transaction.amount),
                      transaction.debit.note) +
          "\n";
  text += postingLine("  ", names[transaction.credit.account], amountText(-transaction.amount),
                      transaction.credit.note) +
          "\n";
  return text;
}

}  // namespace

std::string beancountFile(const ExportedBooks& books, std::string_view baseName) {
  const std::vector<std::string> names = beancountAccountNames(books.accounts);
  std::string text = heading(books, baseName);
  // Every account is open before the first posting to it.
  const std::string openDate = isoDate(books.firstDate);
  for (std::size_t i = 0; i < books.accounts.size(); ++i) {
    const BookAccount& account = books.accounts[i];
    for (const std::string& note : account.notes) text += "; " + note + "\n";
    text += openDate + " open " + names[i] + "\n";
    if (!account.name.empty()) text += "  name: " + quoted(account.name) + "\n";
  }
  for (const BookTransaction& transaction : books.transactions) {
    text += "\n" + transactionText(transaction, names);
  }
  return text;
}

}  // namespace brambledge
