// What closing a ledger carries into the next one: the retained earnings
// account, the opening transactions, and what cannot be carried.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/exported_books.h"
#include "common/opening_transactions.h"
#include "reports/account_totals.h"
#include "shell/books.h"

namespace brambledge {

// The account number and name of a chart account as one line shows them:
// "30 OWNER'S CAPITAL".
std::string accountLabel(const ChartAccount& account);

struct CapitalAccount {
  ChartAccount account;  // the first capital account of the chart with its number
  int index = 0;
};

struct RetainedEarnings : CapitalAccount {
  // A capital account closed into it (--fold), which opens at zero.
  std::optional<CapitalAccount> folded;
};

// The capital account (type "C") that takes the year's net income: the one
// whose number has the value of `retained`, matched as the reports match
// account numbers, or the chart's only capital account but the folded one
// when `retained` is not given; with the capital account whose number has
// the value of `fold`, when given, closed into it. Throws CommandError when
// `retained` or `fold` names no capital account, when they name the same
// one, or when `retained` is not given and the chart has no capital account
// or more than one beside the folded one.
RetainedEarnings retainedEarnings(const Books& books, const std::optional<std::string>& retained,
                                  const std::optional<std::string>& fold = std::nullopt);

// One line for each thing in the ledger that cannot be carried: a chart
// account whose number the reports cannot place, an account number the
// journal names that no chart account has (with its balance) or that lies
// outside the reports' range (each posting), a balance on a chart account
// whose type is none of the five letters, records beyond those the program
// reads, and a file's last record cut short. `totals` are the income
// statement's.
std::vector<std::string> uncarriedRecords(const StoredLedger& ledger, const AccountTotals& totals);

// The opening transactions, dated `date`: for every account number of an asset,
// liability or capital account of the chart, other than the retained earnings
// account and the account folded into it, whose balance is not zero as carried
// (amountPieces), one transaction per piece between it and the retained
// earnings account, debiting the account for a debit balance and crediting it
// for a credit balance. Each side names its account by the chart's own number
// text. Accounts in chart order, each number once.
std::vector<JournalTransaction> openingTransactions(const Books& books, const AccountTotals& totals,
                                                    const RetainedEarnings& retained,
                                                    const std::string& date);

}  // namespace brambledge
