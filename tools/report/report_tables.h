// A report's figures, computed by the program's own reports over each
// year's transactions of each period, laid out as lines of cells for the
// text, CSV and HTML forms alike.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report_ledgers.h"
#include "report_periods.h"

namespace brambledge {

enum class LineKind { kAccount, kTotal, kHeading, kRule, kBlank };

// What a line stands for, where a chart draws it.
enum class LineRole {
  kOther,
  kRevenue,
  kExpense,
  kAsset,
  kTotalRevenues,
  kTotalExpenses,
  kNetIncome
};

struct ReportLine {
  LineKind kind = LineKind::kBlank;
  LineRole role = LineRole::kOther;
  int column = 1;      // where the label begins in the text form
  std::string number;  // the account's number, for an account line
  std::string label;   // the account's name (UTF-8), a total's or a heading's text
  // One for each column; none for an account that its year's chart lacks.
  std::vector<std::optional<double>> cells;
};

struct ReportTable {
  std::string title;        // "INCOME STATEMENT"
  std::string companyName;  // the latest year's, UTF-8
  std::string dates;        // "1983-01-01 TO 1983-12-31"
  std::vector<std::string> columns;
  std::size_t periodColumns = 0;  // the first columns, one a period; a total may follow
  bool numbered = false;          // account lines begin with their number
  std::vector<ReportLine> lines;
};

// The periods a report covers and the filter it applies.
struct ReportScope {
  std::vector<Period> periods;
  bool totalColumn = false;  // income and summary by month, quarter or year
  CalendarDate from, to;
  TransactionFilter filter;  // the dates are from and to
};

// Revenue and expense accounts, their totals and the net income of each
// period; no opening transaction counts.
ReportTable incomeTable(const YearLedgers& ledgers, const ReportScope& scope);

// The balance sheet at the last date of each period, from the year holding
// that date: its opening transactions and its own up to the date.
ReportTable balanceTable(const YearLedgers& ledgers, const ReportScope& scope);

// Each account's debit and credit totals and their difference for the whole
// scope, or the difference in each period and in all; the opening
// transactions of the first year count, those of the later ones (the first
// year's balances again) do not. `account` keeps its lines alone.
ReportTable summaryTable(const YearLedgers& ledgers, const ReportScope& scope,
                         std::optional<int> account);

struct RegisterLine {
  CalendarDate date;
  int transaction = 0;      // its number in its year's journal
  std::string description;  // UTF-8
  double amount = 0;
  std::string debitAccount, creditAccount;  // the numbers as stored
  std::optional<double> balance;            // the account's, after this transaction
};

struct Register {
  std::string companyName;
  std::string title;  // "REGISTER", or "REGISTER OF ACCOUNT 10 CASH IN BANK"
  std::string dates;
  std::optional<int> account;
  std::string accountName;  // the latest year's name of the account
  std::vector<RegisterLine> lines;
};

// The transactions one a line, years in order, each year's in journal
// order; with `account`, those that debit or credit it, with the running
// balance of the account (debits less credits, by the totals pass's rule)
// over the lines shown. Opening transactions as in summaryTable.
Register registerOf(const YearLedgers& ledgers, const ReportScope& scope,
                    std::optional<int> account);

}  // namespace brambledge
