// brambledge-export as built, on ledgers written into fresh folders: the
// accounting tools accept what it writes, and the totals they compute from
// it are the program's own accounts summary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

// Debit and credit totals per account number.
struct Totals {
  // Two Totals are compared map against map, so a missing account number and a total of 0 count as
  // different. Whatever fills one must enter 0 for accounts without postings.
  std::map<int, Cents> debit, credit;
};

struct GeneratedLedger {
  // Also the number of data rows the CSV export must have.
  int transactions = 0;
  int accounts = 0;
  Totals totals;  // over the chart accounts, from the generated amounts
};

// A number as the chart or the journal may hold it: "5 ", "05" or " 5".
std::string accountNumberText(int number, std::mt19937& random) {
  // Two-digit numbers have one form. A smaller one is drawn afresh at each use, so the chart may
  // hold "05" where the journal has " 5", and the two meet only if they are compared as numbers.
  if (number >= 10) return std::to_string(number);
  const std::string digit = std::to_string(number);
  const std::string forms[] = {digit, "0" + digit, " " + digit};
  return forms[random() % 3];
}

std::string randomText(std::mt19937& random, std::size_t width) {
  // Words, and characters that the formats treat specially: quotes,
  // separators, comment marks, a colon, PC characters beyond ASCII, and the
  // no-break blank (255) that hledger takes for white space.
  static const char* kPieces[] = {"CASH", "BANK", "RENT",   "TEA",     "WAGES",   "SALES",
                                  "LOAN", "A/P",  "O'NEIL", "\"BIG\"", "CAF\x82", "5\x9B",
                                  "A;B",  "X:Y",  "R&D",    "NO.",     "#7",      "|",
                                  "\\",   ",",    "  ",     "\xFF",    "A\xFF",   "\xFF\xFF"};
  // The 1 added to each piece's length stands for the joining blank, so the text never grows past
  // width: with width 20, "CASH" and "WAGES" give 4 + 5 + 1 = 10 characters. The first piece that
  // does not fit ends the text, even if a shorter one would still go in.
  std::string text;
  while (text.size() < width) {
    std::string piece = kPieces[random() % std::size(kPieces)];
    if (text.size() + piece.size() + 1 > width) break;
    text += (text.empty() ? "" : " ") + piece;
  }
  return text;
}

std::string randomDate(std::mt19937& random) {
  // The years run from 1969 to 2068, the hundred years that two digits can stand for in the date
  // reader's century window (69 is 1969, 68 is 2068). Cutting the year to two digits therefore
  // loses nothing.
  const int year = 1969 + static_cast<int>(random() % 100);
  const int month = 1 + static_cast<int>(random() % 12);
  // Stopping at 28 makes every day valid in every month, so no generated date is unreadable.
  const int day = 1 + static_cast<int>(random() % 28);
  char text[32];
  switch (random() % 4) {
    case 0:
      std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
      break;
    case 1:
      std::snprintf(text, sizeof text, "%d/%d/%02d", month, day, year % 100);
      break;
    case 2:
      std::snprintf(text, sizeof text, "%02d-%02d-%02d", month, day, year % 100);
      break;
    default:
      std::snprintf(text, sizeof text, "%d/%d/%d", month, day, year);
      // A four-digit year stays only where the whole date has at most 8 characters: "1/5/1983" has
      // 8 and is kept, while "12/5/1983" has 9 and becomes "12/5/83".
      if (std::string_view(text).size() > 8) {
        std::snprintf(text, sizeof text, "%d/%d/%02d", month, day, year % 100);
      }
  }
  return text;
}

// A chart of 12 to 30 accounts of every type and a journal of 200 to 400
// transactions between them, of positive amounts in whole cents.
GeneratedLedger writeRandomLedger(const LedgerFolder& folder, unsigned seed) {
  std::mt19937 random(seed);
  GeneratedLedger generated;
  std::vector<int> numbers(99);
  for (int i = 0; i < 99; ++i) numbers[i] = i + 1;
  // Taking the front of a shuffled 1 to 99 gives distinct numbers, so each total belongs to
  // exactly one chart account. The cut leaves 12 + 0 to 18 of them.
  std::shuffle(numbers.begin(), numbers.end(), random);
  numbers.resize(12 + random() % 19);
  generated.accounts = static_cast<int>(numbers.size());

  std::string chart;
  for (const int number : numbers) {
    chart += accountRecord(accountNumberText(number, random), randomText(random, 20),
                           std::string(1, "ALCRE"[random() % 5]));
    // An account that no transaction draws still needs its entry, because the program's summary
    // has a line for it too.
    generated.totals.debit[number] = 0;
    generated.totals.credit[number] = 0;
  }
  std::string journal;
  generated.transactions = 200 + static_cast<int>(random() % 201);
  for (int i = 0; i < generated.transactions; ++i) {
    // From 0.01 to 5000.00, kept as whole cents so that the expected totals are added up without
    // rounding.
    const Cents cents = 1 + random() % 500000;
    // Whole amounts lose their decimals about half the time, so both "12" and "12.00" occur.
    // Otherwise adding 100 and dropping the first digit keeps the leading zero of the cents: 1205
    // gives "12." and "105" without its 1, which is "12.05".
    const std::string amount =
        cents % 100 == 0 && random() % 2 == 0
            ? std::to_string(cents / 100)
            : std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
    const int debit = numbers[random() % numbers.size()];
    // About one transaction in twenty is made to debit and credit the same account. It leaves the
    // balance alone but must raise both totals.
    const int credit = random() % 20 == 0 ? debit : numbers[random() % numbers.size()];
    journal += journalRecord(randomDate(random), randomText(random, 20), amount,
                             accountNumberText(debit, random), accountNumberText(credit, random));
    generated.totals.debit[debit] += cents;
    generated.totals.credit[credit] += cents;
  }
  folder.write("L", journal);
  folder.write("LA", chart);
  // The company record carries the number of journal records, so it is written from the count
  // drawn above.
  folder.write("LN", companyRecord("RANDOM BOOKS " + std::to_string(seed),
                                   " " + std::to_string(generated.transactions)));
  return generated;
}

// The totals the program's accounts summary shows, by account number: the
// screen lines between the column headings and the prompt to return.
Totals summaryTotals(const LedgerFolder& folder) {
  // All the keys are given in advance. They have to take the program through the accounts summary
  // and on to a normal end, or the exit status is not 0.
  const ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "5\nN\n\n10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  Totals totals;
  auto line = std::find(run.transcript.begin(), run.transcript.end(),
                        "ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT");
  EXPECT_NE(line, run.transcript.end()) << run.transcriptText();
  // EXPECT_NE only records the failure, and ASSERT_NE cannot be used in a function that returns a
  // value. Without this return the loop would step past the end of the transcript.
  if (line == run.transcript.end()) return totals;
  for (++line; line != run.transcript.end() && *line != "PRESS ENTER TO RETURN"; ++line) {
    // The screen is read by column: the number in the first two, then ten characters each for
    // debit and credit. A change to the screen's layout has to be followed here.
    const int number = std::stoi(line->substr(0, 2));
    const auto amount = [&](std::size_t column) {
      std::string text = line->substr(column, 10);
      text.erase(0, text.find_first_not_of(' '));
      return centsOf(text);
    };
    // Assigned, not added: when the chart has a number twice, the later line replaces the earlier
    // one and the map holds a single entry.
    totals.debit[number] = amount(31);
    totals.credit[number] = amount(44);
  }
  return totals;
}

// The account number in an exported account name ("Assets:05 CASH" or
// "Assets:05-CASH"): the two digits after the top level.
int numberInName(const std::string& name) { return std::stoi(name.substr(name.rfind(':') + 1, 2)); }

// Turns a tool's totals by account name into totals by number, to be compared with the program's.
// Only the keys of chart are used. Credits are added as they come, so the caller must pass them as
// positive amounts.
Totals byNumber(const std::map<std::string, Cents>& debits,
                const std::map<std::string, Cents>& credits, const Totals& chart) {
  Totals totals;
  // Every chart account, with 0 where the tool shows no line.
  for (const auto& [number, total] : chart.debit) totals.debit[number] = totals.credit[number] = 0;
  // Added, because two exported names may carry the same number.
  for (const auto& [name, total] : debits) totals.debit[numberInName(name)] += total;
  for (const auto& [name, total] : credits) totals.credit[numberInName(name)] += total;
  return totals;
}

// The odd ledger's unreadable date needs --replace-unreadable-dates; the
// generated ledgers have none, so the option changes nothing there.
std::string exportedTo(const LedgerFolder& folder, const std::string& format,
                       const std::string& name) {
  // The output lands in the ledger's own folder, so a test that lists the folder must expect it
  // there. Standard error is not required to be empty, since a ledger with odd records gets a
  // summary on it.
  const std::string path = folder.file(name);
  const CommandResult run =
      runExport({folder.base(), "--format", format, "-o", path, "--replace-unreadable-dates"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  return path;
}

void expectLedgerAccepts(const std::string& journal) {
  // Pedantic: every account used must have been declared.
  const CommandResult run = runCommand({ledgerProgram(), "--pedantic", "-f", journal, "balance"});
  // Both checks are needed: a warning can appear on standard error while the exit status is still
  // 0.
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

void expectHledgerAccepts(const std::string& journal) {
  // The accounts check makes hledger fail on a posting to an account that no directive declares,
  // as --pedantic does for ledger.
  const CommandResult run = runCommand({hledgerProgram(), "-f", journal, "check", "accounts"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

void expectBeancountAccepts(const std::string& file) {
  const CommandResult run = runCommand({beanCheckProgram(), file});
  EXPECT_EQ(run.status, 0) << run.err << run.out;
  // bean-check prints nothing for a file it accepts, so output on either stream counts as a
  // failure.
  EXPECT_EQ(run.out + run.err, "");
}

// The source goes into the message because one test makes this comparison for several tools, and
// the maps alone would not tell which of them differed.
void expectSameTotals(const Totals& actual, const Totals& expected, const std::string& source) {
  EXPECT_EQ(actual.debit, expected.debit) << source << ": debit totals";
  EXPECT_EQ(actual.credit, expected.credit) << source << ": credit totals";
}

// The totals added up during generation are the common measure. The program's summary is held
// against them first, so a tool that then agrees with them agrees with the program as well.
TEST(ExportCommand, GeneratedLedgersGiveTheAccountsSummaryInEveryTool) {
  for (const unsigned seed : {1u, 1983u, 20240613u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // A fresh folder for each seed, so no file of the run before can be taken for this one's.
    LedgerFolder folder;
    const GeneratedLedger generated = writeRandomLedger(folder, seed);
    expectSameTotals(summaryTotals(folder), generated.totals, "the program's summary");

    const std::string journal = exportedTo(folder, "ledger", "books.ledger");
    expectLedgerAccepts(journal);
    expectHledgerAccepts(journal);
    // The two sides are compared separately, not as balances. A transaction within one account
    // nets to 0, and a balance would not show whether its amount was exported.
    expectSameTotals(byNumber(ledgerTotals(journal, PostingSide::kPositive),
                              ledgerTotals(journal, PostingSide::kNegative), generated.totals),
                     generated.totals, "ledger");
    expectSameTotals(byNumber(hledgerTotals(journal, PostingSide::kPositive),
                              hledgerTotals(journal, PostingSide::kNegative), generated.totals),
                     generated.totals, "hledger");

    // For beancount only acceptance is checked here; its totals are not compared.
    expectBeancountAccepts(exportedTo(folder, "beancount", "books.beancount"));

    // Nothing odd, so nothing on standard error.
    const CommandResult csv = runExport({folder.base(), "--format", "csv"});
    EXPECT_EQ(csv.status, 0);
    EXPECT_EQ(csv.err, "");
    const auto rows = csvRows(csv.out);
    // One row more than there are transactions, for the headings. This is an ASSERT because a
    // wrong count would make the row checks below meaningless.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(generated.transactions) + 1);
    Totals csvTotals;
    // Accounts without postings appear in no row, so they get their 0 here before the maps are
    // compared.
    for (const auto& [number, total] : generated.totals.debit) {
      csvTotals.debit[number] = csvTotals.credit[number] = 0;
    }
    for (std::size_t i = 1; i < rows.size(); ++i) {
      // Checked before the fields are used, as the lines below index as far as field 8.
      ASSERT_EQ(rows[i].size(), 11u) << "row " << i;
      // Row 0 holds the headings, so row i is transaction i, and this also shows that journal
      // order was kept.
      EXPECT_EQ(rows[i][0], std::to_string(i));
      EXPECT_EQ(rows[i][5], "USD");
      // Each row has one amount that counts on both sides: field 6 is the debit account and field
      // 8 the credit account. std::stoi reads "05" as 5, the key the generator used.
      csvTotals.debit[std::stoi(rows[i][6])] += centsOf(rows[i][4]);
      csvTotals.credit[std::stoi(rows[i][8])] += centsOf(rows[i][4]);
    }
    expectSameTotals(csvTotals, generated.totals, "csv");
  }
}

// A small ledger with one of each odd record: an account type outside the
// five letters, a never-written chart record, an account number entered
// twice, an unreadable date, an amount that is not a number, an account
// number no chart account has, a never-written journal record, a negative
// amount and characters beyond ASCII.
void writeOddLedger(const LedgerFolder& folder) {
  // A whole record of zero bytes. It takes up its place in the file, so the records after it keep
  // their sequence numbers, and the same length serves the journal and the chart.
  const std::string neverWritten(128, '\0');
  // Order matters here. The bad date comes second so that it can take the date of the first
  // record, and the never-written record is the fifth, after one dated 01/08/83. "06" and "6" both
  // have to find the chart's "6".
  folder.write("L", journalRecord("01/05/83", "OPENING", "1000", "10", "30") +
                        journalRecord("13/45/83", "BAD DATE", "25", "10", "40") +
                        journalRecord("01/07/83", "BAD AMOUNT; X", "12,50", "06", "10") +
                        journalRecord("01/08/83", "UNKNOWN \"ACCT\"", "7.25", "77", "10") +
                        neverWritten + journalRecord("1/9/1983", "ODD TYPE", "3", "50", "10") +
                        journalRecord("01/10/83", "CAF\x82 REFUND", "-7", "10", "6"));
  // Number 10 is first and seventh, with the never-written record fourth. The expected texts name
  // both positions, so inserting a record here changes them.
  folder.write(
      "LA", accountRecord("10", "CASH IN BANK", "A") + accountRecord("40", "SALES; \"FEES\"", "R") +
                accountRecord("50", "MYSTERY", "X") + neverWritten +
                accountRecord("6", "RENT: OFFICE", "E") + accountRecord("30", "CAPITAL", "C") +
                accountRecord("10", "CASH AGAIN", "A"));
  // The count of 7 includes the never-written journal record.
  folder.write("LN", companyRecord("BRAMBLE TEA ROOMS", " 7"));
}

// The counts include the never-written records: 7 chart accounts are the six written ones and the
// blank one. The 2 records never written are one from each file. The account entered twice and the
// negative amount are exported but not counted as odd. The ledger and CSV exports must both give
// this text.
const char kOddLedgerSummary[] =
    "brambledge-export: exported 7 transactions and 7 chart accounts; odd records: 1 posting to "
    "an account not in the chart, 1 account type not A, L, C, R or E, 1 amount not a number, 1 "
    "unreadable date, 2 records never written\n";

// The whole output is compared, so a change to spacing, order or wording of the ledger format
// shows up here first.
TEST(ExportCommand, OddRecordsGoOutWithTheirTextInComments) {
  LedgerFolder folder;
  writeOddLedger(folder);
  const CommandResult run = runExport({folder.base(), "--replace-unreadable-dates"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, kOddLedgerSummary);
  // The base name lies in a folder made for the test, so the heading is put together at run time.
  const std::string heading = "; The books of the Brambledge ledger " + folder.base() +
                              ": BRAMBLE TEA ROOMS\n"
                              "; Written by brambledge-export for ledger and hledger.\n"
                              "\n"
                              "commodity USD\n"
                              "    format 1000.00 USD\n";
  // A debit is written as a positive posting and a credit as a negative one, so the amount of -7
  // turns the signs of transaction 7 round. "12,50" counts only up to the comma. A colon separates
  // account levels, so "RENT: OFFICE" gets a hyphen instead. The raw string is broken off around
  // the é because escapes are not read inside it.
  EXPECT_EQ(run.out, heading + R"(
account Assets:10 CASH IN BANK
account Revenue:40 SALES; "FEES"
; account type "X" is none of A, L, C, R, E
account Unknown:50 MYSTERY
; chart record 4 was never written
account Unknown:00
account Expenses:06 RENT- OFFICE
account Equity:30 CAPITAL
; its number is that of sequence number 1, which takes the postings to it
account Assets:10 CASH AGAIN
; the journal names this account number; the chart has no such account
account Unknown:77

1983-01-05 (1) OPENING
    Assets:10 CASH IN BANK                       1000.00 USD
    Equity:30 CAPITAL                           -1000.00 USD

1983-01-05 (2) BAD DATE
    ; date "13/45/83" cannot be read; 1983-01-05 put in its place
    Assets:10 CASH IN BANK                         25.00 USD
    Revenue:40 SALES; "FEES"                      -25.00 USD

1983-01-07 (3) BAD AMOUNT, X
    ; amount "12,50" is not a number; read as 12.00
    ; description "BAD AMOUNT; X" as typed
    Expenses:06 RENT- OFFICE                       12.00 USD
    Assets:10 CASH IN BANK                        -12.00 USD

1983-01-08 (4) UNKNOWN "ACCT"
    Unknown:77                                      7.25 USD  ; account number "77" is in no chart account
    Assets:10 CASH IN BANK                         -7.25 USD

1983-01-08 (5)
    ; record 5 was never written
    Unknown:00                                      0.00 USD
    Unknown:00                                      0.00 USD

1983-01-09 (6) ODD TYPE
    Unknown:50 MYSTERY                              3.00 USD
    Assets:10 CASH IN BANK                         -3.00 USD

1983-01-10 (7) CAF)"
                               "\xC3\xA9"
                               R"( REFUND
    Assets:10 CASH IN BANK                         -7.00 USD
    Expenses:06 RENT- OFFICE                        7.00 USD
)");
}

TEST(ExportCommand, OddRecordsAreAcceptedInEveryFormatWithTheSummaryBalances) {
  LedgerFolder folder;
  writeOddLedger(folder);
  const std::vector<std::string> ledgerFiles = {"L", "LA", "LN"};
  std::vector<std::string> before;
  // Kept from before the first export and compared at the end, after all three formats have been
  // written.
  for (const std::string& name : ledgerFiles) before.push_back(folder.read(name));

  const std::string journal = exportedTo(folder, "ledger", "books.ledger");
  expectLedgerAccepts(journal);
  expectHledgerAccepts(journal);
  const std::string beancount = exportedTo(folder, "beancount", "books.beancount");
  expectBeancountAccepts(beancount);
  const std::string beancountText = folder.read("books.beancount");
  // Beancount has five top-level names and none for an unknown type, so such accounts go under
  // Equity:Unknown. An open directive needs a date, here that of the first transaction. Quotes
  // within a string are escaped with a backslash.
  for (const char* line : {
           "; account type \"X\" is none of A, L, C, R, E\n1983-01-05 open "
           "Equity:Unknown:50-MYSTERY\n  name: \"MYSTERY\"\n",
           "1983-01-08 * \"UNKNOWN \\\"ACCT\\\"\"\n  code: \"4\"\n  Equity:Unknown:77  ",
           "  ; amount \"12,50\" is not a number; read as 12.00\n",
       }) {
    EXPECT_NE(beancountText.find(line), std::string::npos) << line << "\n" << beancountText;
  }

  const CommandResult csv =
      runExport({folder.base(), "--format", "csv", "--replace-unreadable-dates"});
  EXPECT_EQ(csv.err, kOddLedgerSummary);
  const auto rows = csvRows(csv.out);
  // Seven transactions and the headings. The rows are indexed below, so a wrong count has to stop
  // the test.
  ASSERT_EQ(rows.size(), 8u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{
                         "number", "date as typed", "date as read", "description", "amount",
                         "commodity", "debit account number", "debit account name",
                         "credit account number", "credit account name", "comment"}));
  // The date as typed stays in its own column beside the one put in its place, and the comment
  // explains the difference.
  EXPECT_EQ(rows[2], (std::vector<std::string>{
                         "2", "13/45/83", "1983-01-05", "BAD DATE", "25.00", "USD", "10",
                         "CASH IN BANK", "40", "SALES; \"FEES\"",
                         "date \"13/45/83\" cannot be read; 1983-01-05 put in its place"}));
  // An account the chart lacks has a number and no name.
  EXPECT_EQ(std::vector<std::string>(rows[4].begin() + 6, rows[4].end()),
            (std::vector<std::string>{"77", "", "10", "CASH IN BANK",
                                      "debit account number \"77\" is in no chart account"}));
  // The journal record has "6" here.
  EXPECT_EQ(rows[7][8], "06") << "numbers in two digits, as in the account names";
  // The raw text is searched because csvRows has already undone the quoting. This shows that
  // quotes are doubled, that rows end in a carriage return and a line feed, and that a field
  // without special characters stays unquoted.
  EXPECT_NE(csv.out.find("\r\n4,01/08/83,1983-01-08,\"UNKNOWN \"\"ACCT\"\"\",7.25,USD,"),
            std::string::npos);

  // The balance of every chart account, as the summary's last column.
  const Totals summary = summaryTotals(folder);
  ASSERT_EQ(summary.debit.size(), 6u);  // 7 lines, two of them for number 10
  // With kAll the tools give net balances, which are held against debit minus credit in the
  // summary.
  for (const auto& [source, balances] :
       {std::pair{"ledger", ledgerTotals(journal, PostingSide::kAll)},
        std::pair{"hledger", hledgerTotals(journal, PostingSide::kAll)}}) {
    std::map<int, Cents> balanceByNumber;
    // Names that share a number are added together, as the summary knows accounts by number only.
    for (const auto& [name, balance] : balances) balanceByNumber[numberInName(name)] += balance;
    // Goes through the summary's accounts, so number 77, which is not in the chart, is left out.
    // An account the tool does not list counts as 0. For number 10 the sum is 1000 + 25 - 12 -
    // 7.25 - 3 - 7 = 995.75.
    for (const auto& [number, debit] : summary.debit) {
      EXPECT_EQ(balanceByNumber[number], debit - summary.credit.at(number))
          << source << ": account " << number;
    }
  }

  // Nothing read was changed, and nothing was made but the output.
  for (std::size_t i = 0; i < ledgerFiles.size(); ++i) {
    EXPECT_EQ(folder.read(ledgerFiles[i]), before[i]) << ledgerFiles[i];
  }
  // A set, because a directory is listed in no fixed order. A temporary file left behind would
  // show as an extra name.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"L", "LA", "LN", "books.ledger", "books.beancount"}));
}

// The same ledger is exported twice: first without the option, which must name every unreadable
// date and write nothing, then with it.
TEST(ExportCommand, AnUnreadableDateStopsTheExportUnlessItIsReplaced) {
  LedgerFolder folder;
  // The second date is unreadable because its first part is the month, and there is no month 25.
  folder.write("L", journalRecord("01/05/83", "OPENING", "1000", "10", "40") +
                        journalRecord("25/12/84", "CHRISTMAS", "25", "10", "40") +
                        journalRecord("", "NO DATE", "5", "10", "40"));
  folder.write("LA", accountRecord("10", "CASH", "A") + accountRecord("40", "SALES", "R"));
  folder.write("LN", companyRecord("BRAMBLE TEA ROOMS", " 3"));

  CommandResult run = runExport({folder.base(), "-o", folder.file("out")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "brambledge-export: transaction 2: the date \"25/12/84\" cannot be read\n"
            "brambledge-export: transaction 3: the date \"\" cannot be read\n"
            "brambledge-export: the dates of 2 transactions cannot be read, so nothing was "
            "exported (--replace-unreadable-dates gives each the date of the transaction before "
            "it)\n");
  // The run must not leave even an empty output file.
  EXPECT_FALSE(folder.exists("out"));

  run = runExport({folder.base(), "--replace-unreadable-dates"});
  EXPECT_EQ(run.status, 0);
  // The date comes from transaction 1, the nearest one before it.
  EXPECT_NE(run.out.find("1983-01-05 (2) CHRISTMAS\n    ; date \"25/12/84\" cannot be read; "
                         "1983-01-05 put in its place\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("2 unreadable dates"), std::string::npos) << run.err;
}

// In hledger a bar in a description divides payee from note, and a semicolon starts a comment.
// Left as typed, either would cut the payee short.
TEST(ExportCommand, HledgerReadsADescriptionWithABarOrASemicolonWhole) {
  LedgerFolder folder;
  folder.write("L", journalRecord("01/05/83", "SEEDS | BULBS", "10", "10", "40") +
                        journalRecord("01/06/83", "POTS; TRAYS", "5", "10", "40"));
  folder.write("LA", accountRecord("10", "CASH", "A") + accountRecord("40", "SALES", "R"));
  folder.write("LN", companyRecord("BRAMBLE TEA ROOMS", " 2"));
  const std::string journal = exportedTo(folder, "ledger", "books.ledger");
  const CommandResult payees = runCommand({hledgerProgram(), "-f", journal, "payees"});
  EXPECT_EQ(payees.status, 0) << payees.err;
  // The payees command lists each whole description. The semicolon has become a comma and the bar
  // a broken bar (U+00A6), which hledger does not treat specially. The names come in sorted order,
  // not journal order.
  EXPECT_EQ(payees.out, "POTS, TRAYS\nSEEDS \xC2\xA6 BULBS\n");
  const std::string text = folder.read("books.ledger");
  // The original text is kept in a comment, so the replacement loses nothing.
  for (const char* note : {"    ; description \"SEEDS | BULBS\" as typed\n",
                           "    ; description \"POTS; TRAYS\" as typed\n"}) {
    EXPECT_NE(text.find(note), std::string::npos) << note << text;
  }
}

TEST(ExportCommand, RefusesWithOneLineAndWritesNothing) {
  LedgerFolder folder;
  writeOddLedger(folder);
  const std::string base = folder.base();
  const std::string journal = folder.read("L");

  // The journal file's path is the base name itself, which is why the message shows the same text
  // twice.
  CommandResult run = runExport({base, "-o", folder.file("L")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brambledge-export: the output \"" + base + "\" is a file of the ledger \"" +
                         base + "\"\n");
  EXPECT_EQ(folder.read("L"), journal);

  {
    // The program holds the journal file's lock while it runs.
    const int lock = ::open(folder.file("L").c_str(), O_RDONLY);
    // The lock belongs to this open descriptor, so the export, which opens the file for itself,
    // finds it taken. Closing the descriptor releases it, and that has to happen before the next
    // case, which is to fail for another reason.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    run = runExport({base, "-o", folder.file("out")});
    ::close(lock);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "brambledge-export: the ledger \"" + base +
                           "\" is open in Brambledge: try again once the program has ended\n");
    EXPECT_FALSE(folder.exists("out"));
  }

  // Comes last because it breaks the ledger that the cases above need whole.
  std::filesystem::remove(folder.file("LA"));
  run = runExport({base});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "brambledge-export: no ledger \"" + base + "\": the file \"" + base +
                         "A\" is missing\n");
  // Looking for the missing file must not create it.
  EXPECT_FALSE(folder.exists("LA"));
}

TEST(ExportCommand, NeverWritesOverAFileOfAnotherLedger) {
  LedgerFolder folder;
  writeOddLedger(folder);
  // Three files named as a ledger's are, but filled with x: the refusal has to follow from the
  // names, as there are no readable records in them.
  for (const char* name : {"M", "MA", "MN"}) folder.write(name, std::string(128, 'x'));
  for (const char* name : {"M", "MA", "MN"}) {
    const CommandResult run = runExport({folder.base(), "-o", folder.file(name)});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.err, "brambledge-export: the output \"" + folder.file(name) +
                           "\" is a file of the ledger \"" + folder.base("M") + "\"\n")
        << name;
    // Read back after each attempt, since an error message alone would not show that the file was
    // left alone.
    EXPECT_EQ(folder.read(name), std::string(128, 'x')) << name;
  }
}

TEST(ExportCommand, NeverWritesOverThePrinterSpool) {
  LedgerFolder folder;
  writeOddLedger(folder);
  // Includes a form feed and carriage returns, so that a rewrite which altered only such
  // characters would be noticed as well.
  const std::string spool = "       GENERAL JOURNAL\r\n\f\r\n";
  folder.write("LPT1.PRN", spool);
  // The program's spool is LPT1.PRN in the folder it runs in.
  const CommandResult run = runCommand(
      {"/usr/bin/env", "-C", folder.path(), BRAMBLEDGE_EXPORT_PROGRAM, "L", "-o", "./LPT1.PRN"});
  EXPECT_EQ(run.status, 1);
  // The spool is recognised although the path is typed with "./" in front, and the message repeats
  // the path as typed.
  EXPECT_EQ(run.err, "brambledge-export: the output \"./LPT1.PRN\" is the printer spool\n");
  EXPECT_EQ(folder.read("LPT1.PRN"), spool);
}

TEST(ExportCommand, HelpVersionAndWrongArguments) {
  CommandResult run = runExport({"--help"});
  EXPECT_EQ(run.status, 0);
  // Only the first line is compared, so the descriptions of the options can change without
  // touching this test.
  EXPECT_TRUE(run.out.starts_with(
      "Usage: brambledge-export [--format FORMAT] [--commodity CODE] [-o OUT] BASENAME\n"))
      << run.out;
  run = runExport({"--version"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "brambledge-export (Brambledge) " BRAMBLEDGE_VERSION "\n");
  // Only the first entry spells out its type; the others take theirs from it.
  for (const auto& [arguments, message] : {
           std::pair<std::vector<std::string>, std::string>{
               {"DEMO", "--format", "qif"},
               "unknown format \"qif\": choose ledger, beancount or csv"},
           {{"DEMO", "--bogus"}, "unknown option --bogus"},
           {{"DEMO", "-o"}, "-o needs OUT"},
       }) {
    run = runExport(arguments);
    // Wrong arguments end with status 2, while an export that is refused ends with 1, so a script
    // can tell the two apart.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "brambledge-export: " + message + " (see brambledge-export --help)\n");
  }
}

}  // namespace
}  // namespace brambledge::testing
