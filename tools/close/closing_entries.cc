/*
 * Works out what a year's close carries over. retainedEarnings picks the capital account that
 * takes the net income, openingTransactions posts the other balance sheet balances against it, and
 * uncarriedRecords puts into words what has to stay behind. The choice of account comes first
 * because the postings need it as their other side. Accounts are matched by the index accountIndex
 * gives and not by their number text, so two spellings of one number are the same account.
 */
#include "closing_entries.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "common/command_error.h"
#include "common/exported_books.h"
#include "common/output_text.h"
#include "opening_amounts.h"
#include "services/fatal.h"
#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/account_type.h"

namespace brambledge {

namespace {

// The index of a number given on the command line, as the reports take an
// account number; nullopt where they could not.
std::optional<int> givenIndex(const std::string& text) {
  // accountIndex can throw ProgramStop on text it cannot take. For an option's value that only
  // means that no account matches, so it becomes nullopt and the caller's refusal can name the
  // option.
  try {
    return accountIndex(text);
  } catch (const ProgramStop&) {
    return std::nullopt;
  }
}

std::string joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

// The balance at an index as the reports settle it, for an index that no
// chart account gave one.
double balanceAt(const AccountTotals& totals, int index) {
  // settleBalance gets a copy, so whatever it changes in the totals does not reach the caller's.
  AccountTotals settled = totals;
  return settleBalance(settled, index);
}

std::string sideText(bool debit) { return debit ? "debits" : "credits"; }

}  // namespace

std::string accountLabel(const ChartAccount& account) {
  return fieldText(account.accountNumber) + " " + fieldText(account.accountName);
}

namespace {

// The capital account of the chart whose number has the value of `given`,
// named in errors as `option`.
CapitalAccount givenCapitalAccount(const std::vector<CapitalAccount>& capital,
                                   const std::string& given, const std::string& option) {
  const std::optional<int> wanted = givenIndex(given);
  for (const CapitalAccount& candidate : capital) {
    // An empty optional equals no index, so a number that could not be read matches nothing and
    // ends in the refusal below.
    if (wanted == candidate.index) return candidate;
  }
  throw refusal(option + " " + oneLineText(given) +
                ": no capital account (type C) of the chart has that number");
}

}  // namespace

RetainedEarnings retainedEarnings(const Books& books, const std::optional<std::string>& retained,
                                  const std::optional<std::string>& fold) {
  std::vector<CapitalAccount> capital;
  for (const ChartAccount& account : books.chart) {
    const std::optional<int> index = accountIndex(account.accountNumber);
    if (accountTypeOf(account.accountType) != AccountType::kCapital || !index) continue;
    const bool seen = std::any_of(capital.begin(), capital.end(),
                                  [&](const CapitalAccount& c) { return c.index == *index; });
    // Later accounts with the same number are skipped, so a chart that lists capital account 30
    // twice still has one candidate and needs no --retained.
    if (!seen) capital.push_back({account, *index});
  }
  RetainedEarnings chosen;
  if (fold) {
    chosen.folded = givenCapitalAccount(capital, *fold, "--fold");
    // The folded account stops being a candidate: with capital accounts 30 and 31, --fold 31 alone
    // settles on 30.
    std::erase_if(capital,
                  [&](const CapitalAccount& c) { return c.index == chosen.folded->index; });
  }
  if (retained) {
    // The folded account has already left the list, so without this test naming it twice would be
    // reported as a number that no capital account has.
    if (chosen.folded && givenIndex(*retained) == chosen.folded->index) {
      throw refusal("--fold " + oneLineText(*fold) + " names the retained earnings account itself");
    }
    // Assigning through the base class sets the account and index and leaves chosen.folded, filled
    // in above, as it is.
    static_cast<CapitalAccount&>(chosen) = givenCapitalAccount(capital, *retained, "--retained");
    return chosen;
  }
  if (capital.empty()) {
    throw refusal("the chart has no capital account (type C) to take the net income" +
                  std::string(chosen.folded ? " but the one folded into it" : ""));
  }
  if (capital.size() > 1) {
    std::vector<std::string> labels;
    for (const CapitalAccount& candidate : capital)
      labels.push_back(accountLabel(candidate.account));
    throw refusal("the chart has " + std::to_string(capital.size()) + " capital accounts (" +
                  joined(labels) + "): name the one that takes the net income with --retained");
  }
  static_cast<CapitalAccount&>(chosen) = capital.front();
  return chosen;
}

std::vector<std::string> uncarriedRecords(const StoredLedger& ledger, const AccountTotals& totals) {
  std::vector<std::string> lines;
  std::set<int> chartIndexes;
  // Numbers for which at least one chart account has a known type. A duplicate of unknown type is
  // then not reported, since the number's balance belongs to the typed account.
  std::set<int> typedIndexes;
  for (const ChartAccount& account : ledger.chart) {
    const std::optional<int> index = accountIndex(account.accountNumber);
    if (!index) {
      lines.push_back("chart account " + quotedField(account.accountNumber) + " " +
                      fieldText(account.accountName) +
                      ": its number is outside 0 to 110, so no report shows it; not carried");
      continue;
    }
    chartIndexes.insert(*index);
    if (groupOfType(account.accountType) != AccountGroup::kUnknown) typedIndexes.insert(*index);
  }
  std::set<int> listed;
  for (const ChartAccount& account : ledger.chart) {
    const std::optional<int> index = accountIndex(account.accountNumber);
    // The insert comes last, so a number shared by several untyped accounts is reported once,
    // under the first of them.
    if (!index || typedIndexes.contains(*index) || !listed.insert(*index).second) continue;
    const double balance = totals.balance[*index];
    // No pieces means the balance is zero as carried, so nothing is lost. openingTransactions
    // posts by the same measure, which keeps the two in step.
    if (amountPieces(balance).empty()) continue;
    lines.push_back("account " + accountLabel(account) + " has the type " +
                    quotedField(account.accountType) + ", none of A, L, C, R, E: its balance of " +
                    carriedAmountText(balance) + " is not carried");
  }

  // Keyed by index, so the lines come out in order of account number, each with the transactions
  // that name it.
  std::map<int, std::vector<std::string>> missingAccounts;
  for (std::size_t i = 0; i < ledger.journal.size(); ++i) {
    const JournalTransaction& transaction = ledger.journal[i];
    const std::string number = std::to_string(i + 1);
    for (const bool debit : {true, false}) {
      const std::string& accountText = debit ? transaction.debitAccount : transaction.creditAccount;
      const std::optional<int> index = accountIndex(accountText);
      if (!index) {
        lines.push_back("transaction " + number + " " + sideText(debit) + " account " +
                        quotedField(accountText) +
                        ", a number outside 0 to 110 that the reports leave out: " +
                        carriedAmountText(textToNumber(transaction.amount)) + " not carried");
      } else if (!chartIndexes.contains(*index)) {
        std::vector<std::string>& numbers = missingAccounts[*index];
        // A transaction that names the same missing account on both sides would add its number
        // twice in a row. Comparing with the last entry is enough because transactions are visited
        // in order.
        if (numbers.empty() || numbers.back() != number) numbers.push_back(number);
      }
    }
  }
  for (const auto& [index, transactions] : missingAccounts) {
    lines.push_back("account number " + std::to_string(index) + " is in no chart account (" +
                    (transactions.size() == 1 ? "transaction " : "transactions ") +
                    joined(transactions) + "): its balance of " +
                    carriedAmountText(balanceAt(totals, index)) + " is not carried");
  }

  if (ledger.chartRecordsLeftOut > 0) {
    lines.push_back(std::to_string(ledger.chartRecordsLeftOut) +
                    " chart records after record 100, which the program never reads, are not "
                    "carried");
  }
  if (ledger.journalRecordsLeftOut > 0) {
    lines.push_back(std::to_string(ledger.journalRecordsLeftOut) +
                    " journal records after record 1000, which the program never reads, are not "
                    "carried");
  }
  const std::pair<const char*, std::uint64_t> fileLengths[] = {
      {"journal", ledger.journalBytes},
      {"chart", ledger.chartBytes},
      {"company file", ledger.companyBytes}};
  for (const auto& [file, length] : fileLengths) {
    // What is left over after the whole records is the cut one: a file 5 bytes past its last whole
    // record is reported with 5, an empty file not at all.
    if (const std::uint64_t rest = length % kDefaultRecordLength; rest != 0) {
      lines.push_back("the " + std::string(file) + "'s last " + std::to_string(rest) +
                      " bytes, a record cut short, which the program never reads, are not "
                      "carried");
    }
  }
  return lines;
}

std::vector<JournalTransaction> openingTransactions(const Books& books, const AccountTotals& totals,
                                                    const RetainedEarnings& retained,
                                                    const std::string& date) {
  std::vector<JournalTransaction> journal;
  // Both accounts count as done from the start. The retained earnings account is the other side of
  // each posting, so its opening balance is the sum of them: cash at 1000 and a loan at -400 leave
  // it at -600. That sum already takes in the net income and the folded balance, so posting either
  // account as well would upset it.
  std::set<int> carried = {retained.index};
  if (retained.folded) carried.insert(retained.folded->index);
  for (const ChartAccount& account : books.chart) {
    const std::optional<int> index = accountIndex(account.accountNumber);
    // The insert has to stay last. Run for a revenue or untyped account, it would mark the number
    // as done and drop a later balance sheet account that shares it.
    if (!onBalanceSheet(groupOfType(account.accountType)) || !index ||
        !carried.insert(*index).second) {
      continue;
    }
    const double balance = totals.balance[*index];
    // A positive balance is a debit balance. amountPieces gives magnitudes, so the sign lives on
    // only in the side the account takes.
    const bool debitBalance = balance > 0;
    const std::string& retainedNumber = retained.account.accountNumber;
    // A balance too long for the amount field becomes several transactions with the same accounts:
    // 12345678.90 is posted as 10000000 and 2345678.90.
    for (const std::string& piece : amountPieces(balance)) {
      journal.push_back({date, kOpeningDescription, piece,
                         debitBalance ? account.accountNumber : retainedNumber,
                         debitBalance ? retainedNumber : account.accountNumber});
    }
  }
  return journal;
}

}  // namespace brambledge
