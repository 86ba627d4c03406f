// Fixture ledgers for the report tests, written straight into the files,
// and helpers to pick a report's lines out of a run.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "support/program_driver.h"

namespace brambledge::testing {

// Writes the three files of the ledger "L" in the folder: the company record
// and the chart and journal records in order.
inline void writeLedger(const LedgerFolder& folder, const std::vector<std::string>& chart,
                        const std::vector<std::string>& journal,
                        const std::string& companyName = "BRAMBLE TEA ROOMS") {
  auto joined = [](const std::vector<std::string>& records) {
    std::string bytes;
    for (const std::string& r : records) bytes += r;
    return bytes;
  };
  folder.write("L", joined(journal));
  folder.write("LA", joined(chart));
  folder.write("LN", companyRecord(companyName, " " + std::to_string(journal.size())));
}

// A small tea room's books, balanced. Worked by hand, debit / credit /
// difference per account:
//   10 CASH           7500.25  1650.75   5849.50
//   20 EQUIPMENT      1200.50     0.00   1200.50
//   30 LOAN PAYABLE    200.00  1200.50  -1000.50
//   40 OWNER CAPITAL     0.00  5000.00  -5000.00
//   50 SALES             0.00  2500.25  -2500.25
//   60 RENT            800.00     0.00    800.00
//   70 WAGES           650.75     0.00    650.75
// Revenues 2500.25, expenses 1450.75, net income 1049.50; assets 7050.00,
// liabilities 1000.50, capital 5000.00 + 1049.50 = 6049.50.
inline std::vector<std::string> teaRoomChart() {
  return {accountRecord("10", "CASH", "A"),         accountRecord("20", "EQUIPMENT", "A"),
          accountRecord("30", "LOAN PAYABLE", "L"), accountRecord("40", "OWNER CAPITAL", "C"),
          accountRecord("50", "SALES", "R"),        accountRecord("60", "RENT", "E"),
          accountRecord("70", "WAGES", "E")};
}

inline std::vector<std::string> teaRoomJournal() {
  return {journalRecord("01/02/83", "OWNER INVESTS", "5000", "10", "40"),
          journalRecord("01/03/83", "OVEN ON LOAN", "1200.50", "20", "30"),
          journalRecord("01/31/83", "JANUARY SALES", "2500.25", "10", "50"),
          journalRecord("01/31/83", "JANUARY RENT", "800", "60", "10"),
          journalRecord("01/31/83", "JANUARY WAGES", "650.75", "70", "10"),
          journalRecord("01/31/83", "LOAN REPAYMENT", "200", "30", "10")};
}

// The transcript lines from the first line equal to `first`, `count` of
// them (fewer when the transcript ends first); empty when there is none.
inline std::vector<std::string> linesFrom(const ProgramRun& run, const std::string& first,
                                          std::size_t count) {
  auto start = std::find(run.transcript.begin(), run.transcript.end(), first);
  std::vector<std::string> lines;
  for (auto it = start; it != run.transcript.end() && lines.size() < count; ++it) {
    lines.push_back(*it);
  }
  return lines;
}

// Printer text as lines: the bytes split at each carriage return and line
// feed.
inline std::vector<std::string> paperLines(const std::string& printer) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = printer.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(printer.substr(start, end - start));
  }
  if (start < printer.size()) lines.push_back(printer.substr(start));
  return lines;
}

}  // namespace brambledge::testing
