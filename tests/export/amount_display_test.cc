// Amounts of more than two decimals, and large ones, as each accounting tool
// shows them from the exported books, beside what the program's general
// journal and accounts summary show for the same ledger.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

// One amount, typed into a transaction of its own that debits an account of
// its own. The program rounds a half cent away from zero; where a tool rounds
// it its own way, that is what the tool shows (and the manual page says so).
struct AmountCase {
  const char* typed;
  const char* listed;  // the general journal and the summary, to the cent
  const char* ledgerShows;
  const char* hledgerShows;    // to even
  const char* beancountShows;  // to even
};

// Most amounts are in whole cents, as in real books: beancount shows each
// commodity with the places most of its amounts have.
const AmountCase kAmounts[] = {
    {"100.005", "100.01", "100.00", "100.00", "100.00"},
    {"12.345", "12.35", "12.35", "12.34", "12.34"},
    {"1E7", "10000000.00", "10000000.00", "10000000.00", "10000000.00"},
    {"19.99", "19.99", "19.99", "19.99", "19.99"},
    {"0.5", "0.50", "0.50", "0.50", "0.50"},
    {"7.25", "7.25", "7.25", "7.25", "7.25"},
    {"250", "250.00", "250.00", "250.00", "250.00"},
};
constexpr int kFirstAccount = 11;
constexpr int kCapital = 30;
// The credit side of every transaction, whose total has no half cent:
// 100.005 + 12.345 = 112.35.
constexpr char kCapitalTotal[] = "-10000390.09";

void writeAmountLedger(const LedgerFolder& folder) {
  std::string chart = accountRecord("30", "CAPITAL", "C");
  std::string journal;
  for (std::size_t i = 0; i < std::size(kAmounts); ++i) {
    const std::string number = std::to_string(kFirstAccount + static_cast<int>(i));
    chart += accountRecord(number, std::string("AMOUNT ") + kAmounts[i].typed, "A");
    journal += journalRecord("01/15/83", "SALE", kAmounts[i].typed, number, "30");
  }
  folder.write("L", journal);
  folder.write("LA", chart);
  folder.write("LN", companyRecord("HALF CENTS", " " + std::to_string(std::size(kAmounts))));
}

// A shown amount without blanks around it, the commodity or the program's
// overflow mark "%".
std::string figure(std::string shown) {
  shown.erase(0, shown.find_first_not_of(" %"));
  shown = shown.substr(0, shown.find(' '));
  return shown;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> result;
  for (std::string word; in >> word;) result.push_back(word);
  return result;
}

int numberInName(const std::string& name) { return std::stoi(name.substr(name.rfind(':') + 1, 2)); }

// Per account number: the amount of the one posting to it (CAPITAL aside),
// and the account's total, as a tool shows them.
struct Shown {
  std::map<int, std::string> posting, total;
};

void addPosting(Shown& shown, const std::string& account, const std::string& amount) {
  if (numberInName(account) != kCapital) shown.posting[numberInName(account)] = figure(amount);
}

void addTotal(Shown& shown, const std::string& account, const std::string& amount) {
  shown.total[numberInName(account)] = figure(amount);
}

// The lines of a run, each split at tabs.
std::vector<std::vector<std::string>> tabbedLines(const CommandResult& run) {
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() == 2) lines.push_back(fields);
  }
  return lines;
}

Shown ledgerShows(const std::string& journal) {
  Shown shown;
  for (const auto& line :
       tabbedLines(runCommand({ledgerProgram(), "-f", journal, "register", "--register-format",
                               "%(account)\t%(display_amount)\n"}))) {
    addPosting(shown, line[0], line[1]);
  }
  for (const auto& line :
       tabbedLines(runCommand({ledgerProgram(), "-f", journal, "balance", "--flat", "--no-total",
                               "--balance-format", "%(account)\t%(display_total)\n"}))) {
    addTotal(shown, line[0], line[1]);
  }
  return shown;
}

std::vector<std::vector<std::string>> csvRun(const std::vector<std::string>& command) {
  const CommandResult run = runCommand(command);
  EXPECT_EQ(run.status, 0) << run.err;
  auto rows = csvRows(run.out);
  if (!rows.empty()) rows.erase(rows.begin());  // the header
  return rows;
}

Shown hledgerShows(const std::string& journal) {
  Shown shown;
  // txnidx, date, code, description, account, amount, total
  for (const auto& row : csvRun({hledgerProgram(), "-f", journal, "register", "-O", "csv"})) {
    if (row.size() == 7) addPosting(shown, row[4], row[5]);
  }
  for (const auto& row :
       csvRun({hledgerProgram(), "-f", journal, "balance", "--flat", "--no-total", "-O", "csv"})) {
    if (row.size() == 2) addTotal(shown, row[0], row[1]);
  }
  return shown;
}

Shown beancountShows(const std::string& file) {
  const std::string query = beanQueryProgram();
  Shown shown;
  for (const auto& row : csvRun({query, "-f", "csv", file, "SELECT account, position"})) {
    if (row.size() == 2) addPosting(shown, figure(row[0]), row[1]);
  }
  for (const auto& row :
       csvRun({query, "-f", "csv", file, "SELECT account, sum(position) GROUP BY account"})) {
    if (row.size() == 2) addTotal(shown, figure(row[0]), row[1]);
  }
  return shown;
}

// The general journal's amount by debit account, and the summary's
// DEBIT - CREDIT by account, from the program's screen.
Shown programShows(const LedgerFolder& folder) {
  const ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "2\nN\n\n5\nN\n\n10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  Shown shown;
  enum { kNone, kJournal, kSummary } listing = kNone;
  for (const std::string& line : run.transcript) {
    if (line.starts_with("NUMBR")) {
      listing = kJournal;
    } else if (line.starts_with("ACCT")) {
      listing = kSummary;
    } else if (line.empty() || line.starts_with("PRESS") || line.starts_with("?")) {
      listing = kNone;
    } else if (const std::vector<std::string> w = words(line); w.size() >= 5) {
      // NUMBR DATE TRANSACTION... AMOUNT DEBIT CREDIT; ACCT NAME... DEBIT CREDIT BALANCE
      if (listing == kJournal) shown.posting[std::stoi(w[w.size() - 2])] = figure(w[w.size() - 3]);
      if (listing == kSummary) shown.total[std::stoi(w[0])] = figure(w.back());
    }
  }
  return shown;
}

TEST(AmountDisplay, EveryToolShowsTheProgramsCentsButForItsOwnHalfCents) {
  LedgerFolder folder;
  writeAmountLedger(folder);
  const Shown program = programShows(folder);
  const std::string journal = folder.file("books.ledger");
  const std::string beancount = folder.file("books.beancount");
  ASSERT_EQ(runExport({folder.base(), "-o", journal}).status, 0);
  ASSERT_EQ(runExport({folder.base(), "--format=beancount", "-o", beancount}).status, 0);
  const Shown ledger = ledgerShows(journal);
  const Shown hledger = hledgerShows(journal);
  const Shown bean = beancountShows(beancount);

  for (std::size_t i = 0; i < std::size(kAmounts); ++i) {
    const AmountCase& c = kAmounts[i];
    const int account = kFirstAccount + static_cast<int>(i);
    for (const auto& [source, shown, expected] :
         {std::tuple{"program", &program, c.listed}, std::tuple{"ledger", &ledger, c.ledgerShows},
          std::tuple{"hledger", &hledger, c.hledgerShows},
          std::tuple{"beancount", &bean, c.beancountShows}}) {
      EXPECT_EQ(shown->posting.count(account) ? shown->posting.at(account) : "none", expected)
          << source << ": the amount typed as " << c.typed;
      EXPECT_EQ(shown->total.count(account) ? shown->total.at(account) : "none", expected)
          << source << ": the total of the account of " << c.typed;
    }
  }
  for (const auto& [source, shown] :
       {std::pair{"program", &program}, std::pair{"ledger", &ledger},
        std::pair{"hledger", &hledger}, std::pair{"beancount", &bean}}) {
    EXPECT_EQ(shown->total.count(kCapital) ? shown->total.at(kCapital) : "none", kCapitalTotal)
        << source << ": the sum of every amount";
  }
}

TEST(AmountDisplay, AnAmountBeancountCannotHoldIsRefusedByName) {
  LedgerFolder folder;
  folder.write("L", journalRecord("01/15/83", "SALE", "25", "10", "30") +
                        journalRecord("01/16/83", "HUGE", "1.5E30", "10", "30"));
  folder.write("LA", accountRecord("10", "CASH", "A") + accountRecord("30", "CAPITAL", "C"));
  folder.write("LN", companyRecord("BIG BOOKS", " 2"));
  const CommandResult run =
      runExport({folder.base(), "--format", "beancount", "-o", folder.file("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "brambledge-export: transaction 2: the amount 1499999999999999889089448902656.00 has "
            "33 digits, more than the 28 that beancount holds exactly\n");
  EXPECT_FALSE(folder.exists("out"));
}

}  // namespace
}  // namespace brambledge::testing
