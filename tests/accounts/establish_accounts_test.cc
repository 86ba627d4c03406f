/*
 * Tests menu choice 6, which takes a company name and then accounts, each by number, name, code
 * and confirmation, until an E leaves or the chart is full. The company name goes to LN, and the
 * accounts go to LA from its first record on. Scripted keys drive whole runs, and the tests
 * compare the files with records they build themselves. An overlong account number or name is
 * refused here, where changing an account cuts it.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/chart_scenarios.h"

namespace brambledge::testing {
namespace {

// The three prompts are padded to one width, 38 characters, so the answers line up in column 39.
// The blanks count, since showsLines compares whole lines.
const std::string kNumberPrompt = "ENTER ACCOUNT NUMBER (EXIT = E)       ";
const std::string kNamePrompt = "ENTER ACCOUNT NAME (EXIT =E)          ";
const std::string kTypePrompt = "ENTER ACCOUNT CODE (A, C, R, L, OR E) ";
const std::string kTooLong = "LENGTH OF ENTRY TOO LONG.  TRY AGAIN";

// The keys for one account: number, name, type and the confirmation answer.
std::string accountKeys(std::string_view number, std::string_view name, std::string_view type,
                        std::string_view confirmation) {
  // Enter follows each answer, so an empty confirmation stands for Enter alone.
  return std::string(number) + "\n" + std::string(name) + "\n" + std::string(type) + "\n" +
         std::string(confirmation) + "\n";
}

TEST(EstablishCodeOfAccounts, RefusalsRepeatOnlyTheirOwnPrompt) {
  LedgerFolder folder;
  const std::string name21 = "ABCDEFGHIJKLMNOPQRSTU";
  // 123 and the 21 letters are each one character too long. The codes a, nothing and AC are
  // refused in turn before E is taken; Enter then confirms, and the next E, at the number prompt,
  // leaves.
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "6\nACME\n123\n7\n" + name21 +
                                  "\nCASH\na\n\nAC\nE\n\nE\n10\n");
  EXPECT_TRUE(showsLines(run, {"ENTER COMPANY NAME ACME",
                               kNumberPrompt + "123",
                               kTooLong,
                               kNumberPrompt + "7",
                               kNamePrompt + name21,
                               kTooLong,
                               kNamePrompt + "CASH",
                               kTypePrompt + "a",
                               " ",
                               "SOMETHING WRONG WITH ACCOUNT CODE",
                               kTypePrompt,
                               " ",
                               "SOMETHING WRONG WITH ACCOUNT CODE",
                               kTypePrompt + "AC",
                               " ",
                               "SOMETHING WRONG WITH ACCOUNT CODE",
                               kTypePrompt + "E",
                               " ",
                               "IS THE FOLLOWING CORRECT (Y OR N)?",
                               " ",
                               "ACCOUNT NUMBER =    7",
                               "ACCOUNT NAME =      CASH",
                               "ACCOUNT CODE =      E",
                               "? ",
                               kNumberPrompt + "E",
                               kMenuFirstLine}));
  // The number typed before the refused name still holds; "E" at the type
  // prompt is the expense type; an empty confirmation writes the account.
  EXPECT_EQ(folder.read("LA"), accountRecord("7", "CASH", "E"));
  EXPECT_EQ(run.printer, "");
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST(EstablishCodeOfAccounts, WritesTheCompanyAndTheAccountsFromSequenceOneOn) {
  LedgerFolder folder;
  folder.write("L", "");
  folder.write("LN", companyRecord("OLD NAME", " 12"));
  std::vector<std::string> oldChart;
  for (const char* number : {"1", "2", "3", "4", "5"}) {
    // Five old accounts, more than the three that the run stores, so the test can see what becomes
    // of the rest.
    oldChart.push_back(accountRecord(number, std::string("OLD ") + number, "A"));
  }
  folder.write("LA", chartOf(oldChart));
  const std::string name45 = "THE VERY LONG NAMED COMPANY OF SEVERAL PARTS!";
  // The name must be longer than the 40 characters stored, or the check of LN would show nothing
  // about the cut.
  ASSERT_EQ(name45.size(), 45u);
  ProgramRun run = runProgramWith(
      startUpKeys(folder.base()) + "6\n" + name45 + "\n" + accountKeys("10", "CASH", "A", "Y") +
      accountKeys("20", "BANK", "A", "N") + accountKeys("20", "LOAN", "L", "Y") +
      accountKeys("10", "CASH TOO", "A", "") + accountKeys("30", "SALES", "R", "E") + "10\n");
  // The name is cut at 40; lastTransaction is written back as it was read.
  EXPECT_EQ(folder.read("LN"), companyRecord(name45.substr(0, 40), " 12"));
  // "N" writes nothing and keeps the sequence number, duplicates are both
  // written, "E" at the confirmation leaves without writing, and the old
  // accounts beyond the last one written stay.
  EXPECT_EQ(folder.read("LA"),
            chartOf({accountRecord("10", "CASH", "A"), accountRecord("20", "LOAN", "L"),
                     accountRecord("10", "CASH TOO", "A"), oldChart[3], oldChart[4]}));
  // The menu follows the confirmation line directly, so E there ends the choice without another
  // number prompt.
  EXPECT_TRUE(showsLines(run, {"? E", kMenuFirstLine}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
}

TEST(EstablishCodeOfAccounts, LeavingAtOnceHasAlreadyReplacedTheCompanyName) {
  struct Case {
    const char* label;
    const char* keys;
  } cases[] = {{"E at the number prompt", "E\n"},
               {"E at the name prompt drops the number", "5\nE\n"}};
  for (const Case& c : cases) {
    LedgerFolder folder;
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "6\nNEW CO\n" + c.keys + "10\n");
    // A new ledger's lastTransaction was never stored: four zero bytes.
    std::string company = "NEW CO";
    // The order matters: blanks fill the name's 40 bytes, then zeros fill the rest of the 128-byte
    // record.
    company.resize(40, ' ');
    company.resize(128, '\0');
    EXPECT_EQ(folder.read("LN"), company) << c.label;
    // The 5 of the second case never reached a confirmation, so it leaves no record.
    EXPECT_EQ(folder.read("LA"), "") << c.label;
    EXPECT_EQ(run.outcome.exitStatus, 0) << c.label;
    EXPECT_EQ(run.keysLeft, 0u) << c.label;
  }
}

TEST(EstablishCodeOfAccounts, StopsTakingAccountsOnceTheHundredthIsWritten) {
  LedgerFolder folder;
  std::string keys = startUpKeys(folder.base()) + "6\nFULL CO\n";
  std::string chart;
  for (int sequence = 1; sequence <= 100; ++sequence) {
    const std::string name = "ACCOUNT " + std::to_string(sequence);
    // A number has two characters at most, and the remainder keeps to that: account 100 gets the
    // number 0.
    keys += accountKeys(std::to_string(sequence % 100), name, "A", "Y");
    chart += accountRecord(std::to_string(sequence % 100), name, "A");
  }
  // No E is sent to leave. After the hundredth account the program must return to the menu by
  // itself, where 10 ends the run; another number prompt would take the 10 as an account number.
  ProgramRun run = runProgramWith(keys + "10\n");
  EXPECT_EQ(folder.read("LA"), chart);
  EXPECT_TRUE(
      showsLines(run, {"ACCOUNT NAME =      ACCOUNT 100", "ACCOUNT CODE =      A", "? Y",
                       "THE CHART HOLDS 100 ACCOUNTS.  NO MORE CAN BE ADDED", kMenuFirstLine}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.keysLeft, 0u);
}

}  // namespace
}  // namespace brambledge::testing
