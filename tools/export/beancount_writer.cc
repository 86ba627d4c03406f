// The beancount file.
#include <algorithm>

#include "account_names.h"
#include "book_writers.h"
#include "common/command_error.h"
#include "common/output_text.h"

namespace brambledge {

namespace {

// beancount computes with 28 significant digits: an amount of more digits
// is rounded on the way, and the transaction no longer balances.
constexpr std::size_t kBeancountDigits = 28;

// A beancount string: in double quotes, with backslashes and double quotes
// escaped.
std::string beancountString(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c;
  }
  return result + "\"";
}

// The company name is the title, and the base name stands in for an empty one. The commodity goes
// between its quotes unescaped, which holds because the command line lets through only capital
// letters A to Z.
std::string heading(const ExportedBooks& books, std::string_view baseName,
                    std::string_view commodity) {
  const std::string title = books.companyName.empty() ? oneLineText(baseName) : books.companyName;
  return "; The books of the Brambledge ledger " + oneLineText(baseName) +
         "\n; Written by brambledge-export for beancount.\n" + "option \"title\" " +
         beancountString(title) + "\noption \"operating_currency\" \"" + std::string(commodity) +
         "\"\n\n";
}

// The digits of a decimal amount from its first one that is not zero.
std::size_t significantDigits(std::string_view decimal) {
  // The sign, the point and leading zeros do not count, but zeros after the first nonzero digit
  // do: "0.05" has 1 digit and "-120.50" has 5.
  const std::size_t first = decimal.find_first_of("123456789");
  // A zero amount has no such digit and counts as 0, so it passes the limit.
  if (first == std::string_view::npos) return 0;
  return static_cast<std::size_t>(
      std::count_if(decimal.begin() + static_cast<std::ptrdiff_t>(first), decimal.end(),
                    [](char c) { return c >= '0' && c <= '9'; }));
}

// Exactly 28 digits pass and 29 are refused. The throw leaves beancountFile before it returns any
// text, so one such amount stops the whole file.
void refuseInexactAmount(const BookTransaction& transaction) {
  const std::string decimal = decimalAmount(transaction.amount);
  const std::size_t digits = significantDigits(decimal);
  if (digits <= kBeancountDigits) return;
  throw refusal("transaction " + std::to_string(transaction.number) + ": the amount " + decimal +
                " has " + std::to_string(digits) + " digits, more than the " +
                std::to_string(kBeancountDigits) + " that beancount holds exactly");
}

std::string transactionText(const BookTransaction& transaction,
                            const std::vector<std::string>& names, std::string_view commodity) {
  refuseInexactAmount(transaction);
  std::string text =
      isoDate(transaction.date) + " * " + beancountString(transaction.description) + "\n";
  // beancount ties metadata to the directive or posting above it, so the code has to come before
  // the first posting to belong to the transaction.
  text += "  code: \"" + std::to_string(transaction.number) + "\"\n";
  for (const std::string& note : transaction.notes) text += "  ; " + note + "\n";
  text += postingLine("  ", names[transaction.debit.account],
                      commodityAmount(transaction.amount, commodity), transaction.debit.note) +
          "\n";
  // The same amount negated: the two postings add up to zero, as beancount demands of a
  // transaction.
  text += postingLine("  ", names[transaction.credit.account],
                      commodityAmount(-transaction.amount, commodity), transaction.credit.note) +
          "\n";
  return text;
}

}  // namespace

std::string beancountFile(const ExportedBooks& books, std::string_view baseName,
                          std::string_view commodity) {
  // One name per account in the same order: the open lines and the postings both index it by
  // position in books.accounts.
  const std::vector<std::string> names = beancountAccountNames(books.accounts);
  std::string text = heading(books, baseName, commodity);
  // Every account is open before the first posting to it.
  const std::string openDate = isoDate(books.firstDate);
  for (std::size_t i = 0; i < books.accounts.size(); ++i) {
    const BookAccount& account = books.accounts[i];
    for (const std::string& note : account.notes) text += "; " + note + "\n";
    // beancount rejects a posting dated before its account's open directive, hence the earliest
    // transaction date for every account.
    text += openDate + " open " + names[i] + "\n";
    if (!account.name.empty()) text += "  name: " + beancountString(account.name) + "\n";
  }
  for (const BookTransaction& transaction : books.transactions) {
    text += "\n" + transactionText(transaction, names, commodity);
  }
  return text;
}

}  // namespace brambledge
