// brambledge-close as built, on ledgers written into fresh folders: the
// program itself and hledger find the new ledger opening where the old one
// closed, and every refusal leaves the folder as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "close/demo_ledger.h"
#include "robustness/program_process.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

// Runs the built close program on ledgers in fresh folders and compares its messages, its exit
// status and the exact bytes of the new ledger. Where a close succeeds, several tests also start
// the main program on the old and the new ledger and compare the balance sheets it shows; one has
// hledger compare them as well. Where a close is refused, the tests expect status 1, a message
// and, in most cases, a folder with the same files as before. Ledgers are passed by their full
// path, so the messages repeat that path.
CommandResult runClose(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {BRAMBLEDGE_CLOSE_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command);
}

// The screen lines of one report of menu choice 9, from its title to the
// prompt after it.
std::vector<std::string> reportLines(const std::vector<std::string>& transcript,
                                     const std::string& title) {
  // The title must equal a whole line, leading blanks included. If it is not found the result is
  // empty, and two empty reports would compare as equal, so callers check the size first.
  const auto start = std::find(transcript.begin(), transcript.end(), title);
  const auto end = std::find_if(start, transcript.end(), [](const std::string& line) {
    return line.starts_with("PRESS ENTER TO CONTINUE");
  });
  return {start, end};
}

struct Statements {
  std::vector<std::string> incomeStatement, balanceSheet;
};

// The income statement and the balance sheet the program shows for the ledger.
Statements statementsOf(const std::string& base) {
  // After the keys that open the ledger come menu choice 9, the answer N, ENTER twice and 10 to
  // exit. A failed run is reported by an EXPECT, so the caller still gets its statements, perhaps
  // empty.
  const ProgramRun run = runProgramWith(startUpKeys(base, "12/31/83") + "9\nN\n\n\n10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  return {reportLines(run.transcript, std::string(19, ' ') + "INCOME STATEMENT"),
          reportLines(run.transcript, std::string(9, ' ') + "BALANCE SHEET")};
}

// hledger's balance sheet of a ledger's export, below its heading rows,
// which name the date.
std::vector<std::vector<std::string>> hledgerBalanceSheet(const LedgerFolder& folder,
                                                          const std::string& base) {
  // The export is written into the ledger's own folder, so a comparison of that folder's files has
  // to be made before this is called.
  const std::string journal = folder.file(base + ".journal");
  const CommandResult exported = runExport({folder.base(base), "-o", journal});
  EXPECT_EQ(exported.status, 0) << exported.err;
  const CommandResult report = runCommand({hledgerProgram(), "-f", journal, "bs", "-O", "csv"});
  EXPECT_EQ(report.status, 0) << report.err;
  auto rows = csvRows(report.out);
  EXPECT_GT(rows.size(), 2u) << report.out;
  // EXPECT_GT does not stop the function, so the minimum keeps the erase inside a report shorter
  // than two rows.
  rows.erase(rows.begin(), rows.begin() + std::min<std::size_t>(2, rows.size()));
  return rows;
}

TEST(CloseCommand, DemoClosedAtTheYearsEndOpensAtItsBalanceSheet) {
  LedgerFolder folder;
  writeDemo(folder);
  // The chart has two capital accounts, 30 and 31, so the one that takes the net income must be
  // named.
  const CommandResult run =
      runClose({folder.base("DEMO"), folder.base("NEXT"), "--retained", "30"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "\"" + folder.base("DEMO") + "\" is closed into \"" + folder.base("NEXT") +
                "\" on 01/01/84: 9 opening transactions, 10 accounts with a balance.\n"
                "  total assets                                  37008.43\n"
                "  total liabilities                             12680.00\n"
                "  net income                                     1778.43\n"
                "  retained earnings, 30 OWNER'S CAPITAL         26278.43  (1778.43 retained)\n"
                "  liabilities plus capital                      37008.43\n");

  // The chart is carried byte for byte, while the company record keeps the name and counts the
  // nine opening transactions.
  EXPECT_EQ(folder.read("NEXTA"), folder.read("DEMOA"));
  EXPECT_EQ(folder.read("NEXTN"), companyRecord("BRAMBLE HILL NURSERY", " 9"));
  std::string journal;
  // Each account but 30 opens against 30, in chart order: assets and the drawings are debited,
  // liabilities credited. Account 30 needs no transaction of its own, which is why nine
  // transactions open ten accounts. Its balance is what the others leave: 37008.43 + 1950.00 -
  // 12680.00 = 26278.43.
  for (const auto& [amount, debit, credit] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"12908.43", "1", "30"},
                                                                      {"6300.00", "2", "30"},
                                                                      {"4500.00", "3", "30"},
                                                                      {"1350.00", "4", "30"},
                                                                      {"3200.00", "5", "30"},
                                                                      {"8750.00", "6", "30"},
                                                                      {"1680.00", "30", "20"},
                                                                      {"11000.00", "30", "21"},
                                                                      {"1950.00", "31", "30"}}) {
    journal += journalRecord("01/01/84", "OPENING BALANCE", amount, debit, credit);
  }
  EXPECT_EQ(folder.read("NEXT"), journal);

  // The program's own balance sheet of NEXT is DEMO's, but that the net
  // income has gone into the owner's capital; its income statement is zero.
  const Statements demo = statementsOf(folder.base("DEMO"));
  const Statements next = statementsOf(folder.base("NEXT"));
  std::vector<std::string> expected = demo.balanceSheet;
  // Guards the comparison below, which two empty reports would pass.
  ASSERT_GT(expected.size(), 20u);
  for (std::string& line : expected) {
    // DEMO's sheet is turned into the one expected of NEXT by changing two lines; all others must
    // match as they are, blanks included.
    if (line.starts_with("OWNER'S CAPITAL")) line = "OWNER'S CAPITAL                   26278.43";
    if (line.starts_with("NET INCOME TO RETAINED EARNINGS")) {
      // The old figure is checked before the line is replaced, since the replacement would
      // otherwise hide a wrong one.
      EXPECT_EQ(line, "NET INCOME TO RETAINED EARNINGS   1778.43 ");
      line = "NET INCOME TO RETAINED EARNINGS   0 ";
    }
  }
  EXPECT_EQ(next.balanceSheet, expected);
  ASSERT_EQ(next.incomeStatement.size(), demo.incomeStatement.size());
  for (std::size_t i = 2; i < next.incomeStatement.size(); ++i) {
    const std::string& line = next.incomeStatement[i];
    // Lines without a digit are headings or rules and hold no figure to check.
    if (line.find_first_of("0123456789") == std::string::npos) continue;
    // The blank before 0.00 matters: without it a figure such as 10.00 would pass.
    EXPECT_TRUE(line.ends_with(" 0.00")) << line;
  }

  // hledger's balance sheet lists assets and liabilities but no equity, so the net income moved
  // into the capital makes no difference here.
  EXPECT_EQ(hledgerBalanceSheet(folder, "NEXT"), hledgerBalanceSheet(folder, "DEMO"));
}

TEST(CloseCommand, ABalanceTooLongForTheAmountFieldIsSplitExactly) {
  LedgerFolder folder;
  // Cash closes at 9999999.99 + 2345578.91 + 100.00 = 12345678.90, which is 11 characters for an
  // amount field of 10.
  folder.write("BIG", journalRecord("06/30/83", "FIRST CAPITAL", "9999999.99", "10", "30") +
                          journalRecord("07/01/83", "MORE CAPITAL", "2345578.91", "10", "30") +
                          journalRecord("12/31/83", "SALES", "100.00", "10", "40"));
  folder.write("BIGA", accountRecord("10", "CASH", "A") + accountRecord("30", "CAPITAL", "C") +
                           accountRecord("40", "SALES", "R"));
  folder.write("BIGN", companyRecord("BIG BOOKS", " 3"));
  // CAPITAL is the chart's one capital account, so it takes the net income without --retained.
  const CommandResult run = runClose({folder.base("BIG"), folder.base("NEW")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  total assets                               12345678.90\n"),
            std::string::npos)
      << run.out;

  // 10000000 + 2345678.90 is exactly the balance, and each part fits the field. The company record
  // must then count two transactions for one account.
  EXPECT_EQ(folder.read("NEW"),
            journalRecord("01/01/84", "OPENING BALANCE", "10000000", "10", "30") +
                journalRecord("01/01/84", "OPENING BALANCE", "2345678.90", "10", "30"));
  EXPECT_EQ(folder.read("NEWN"), companyRecord("BIG BOOKS", " 2"));
  // Too wide for the report's masks, so shown in their overflow form, and
  // as the old ledger's with the net income carried.
  const Statements old = statementsOf(folder.base("BIG"));
  const Statements opened = statementsOf(folder.base("NEW"));
  ASSERT_GT(opened.balanceSheet.size(), 7u);
  EXPECT_EQ(opened.balanceSheet[5], "CASH                             %12345678.90");
  EXPECT_EQ(old.balanceSheet[5], opened.balanceSheet[5]);
  // The capital is looked up by its name and compared with a written figure, not with the old
  // sheet: there it stands 100.00 lower, as the net income had not been added yet.
  const auto capital = std::find_if(opened.balanceSheet.begin(), opened.balanceSheet.end(),
                                    [](const std::string& l) { return l.starts_with("CAPITAL "); });
  ASSERT_NE(capital, opened.balanceSheet.end());
  EXPECT_EQ(*capital, "CAPITAL                          %12345678.90");
  EXPECT_EQ(opened.balanceSheet.back(), old.balanceSheet.back());
}

// Summed in another order than the chart's, the capital's credits land a
// step of the double (65536 here) away from the total assets; the program's
// balance sheet shows the two alike, and so must the close.
TEST(CloseCommand, FiguresTooLargeToHoldCentsAgreeAtThePrecisionTheyHold) {
  LedgerFolder folder;
  // The postings run in the reverse of the chart's order, so the capital is summed from the
  // largest amount down and the total assets from the smallest up; that is what brings out the
  // different rounding.
  folder.write("HUGE", journalRecord("06/30/83", "GOLD", "3.3333E20", "3", "30") +
                           journalRecord("07/01/83", "SILVER", "1.23457E20", "2", "30") +
                           journalRecord("12/31/83", "COPPER", "1.11111E19", "1", "30"));
  folder.write("HUGEA", accountRecord("1", "COPPER", "A") + accountRecord("2", "SILVER", "A") +
                            accountRecord("3", "GOLD", "A") + accountRecord("30", "CAPITAL", "C"));
  folder.write("HUGEN", companyRecord("HUGE BOOKS", " 3"));
  const CommandResult run = runClose({folder.base("HUGE"), folder.base("NEW")});
  EXPECT_EQ(run.status, 0) << run.err;
  // Each amount is written as whole digits with an exponent, which keeps its value within the 10
  // characters: 1.23457E20 becomes 123457E15.
  EXPECT_EQ(folder.read("NEW"),
            journalRecord("01/01/84", "OPENING BALANCE", "111111E14", "1", "30") +
                journalRecord("01/01/84", "OPENING BALANCE", "123457E15", "2", "30") +
                journalRecord("01/01/84", "OPENING BALANCE", "33333E16", "3", "30"));
}

// The owner's drawings closed into the owner's capital: no opening
// transaction for them, and the capital opens at its balance, the year's
// net income and less the drawings, as the program's balance sheet shows.
TEST(CloseCommand, ADrawingsAccountFoldedIntoTheRetainedAccountOpensAtZero) {
  LedgerFolder folder;
  writeDemo(folder);
  // No --retained is given: with 31 folded away, 30 is the one capital account left to take the
  // net income. It gains 1778.43 - 1950.00 = -171.57 and opens at 26278.43 - 1950.00 = 24328.43.
  const CommandResult run = runClose({folder.base("DEMO"), folder.base("NEXT"), "--fold", "31"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  folded into it, 31 OWNER'S DRAWINGS           -1950.00\n"
                         "  retained earnings, 30 OWNER'S CAPITAL         24328.43  (-171.57 "
                         "retained)\n"),
            std::string::npos)
      << run.out;
  const std::string journal = folder.read("NEXT");
  // One transaction fewer than the nine of a close without --fold. The size has to hold before the
  // loop reads at fixed places in each record.
  ASSERT_EQ(journal.size(), 8u * 128);
  for (std::size_t record = 0; record < 8; ++record) {
    // The debit account starts at byte 38, after the date (8), the description (20) and the amount
    // (10), and the credit account two bytes later.
    EXPECT_NE(journal.substr(record * 128 + 38, 2), "31");
    EXPECT_NE(journal.substr(record * 128 + 40, 2), "31");
  }
  std::vector<std::string> expected = statementsOf(folder.base("DEMO")).balanceSheet;
  for (std::string& line : expected) {
    if (line.starts_with("OWNER'S CAPITAL")) line = "OWNER'S CAPITAL                   24328.43";
    // The folded account stays in the chart, so the sheet still lists it, at zero.
    if (line.starts_with("OWNER'S DRAWINGS")) line = "OWNER'S DRAWINGS                      0.00";
    if (line.starts_with("NET INCOME TO RETAINED EARNINGS")) {
      line = "NET INCOME TO RETAINED EARNINGS   0 ";
    }
  }
  EXPECT_EQ(statementsOf(folder.base("NEXT")).balanceSheet, expected);

  // Two folds that are refused: 40 is no capital account, and 30 cannot be folded into itself.
  for (const auto& [arguments, err] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--fold", "40"},
            "--fold 40: no capital account (type C) of the chart has that number"},
           {{"--fold", "30", "-r", "30"},
            "--fold 30 names the retained earnings account itself"}}) {
    std::vector<std::string> command = {folder.base("DEMO"), folder.base("LATER")};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const CommandResult refused = runClose(command);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "brambledge-close: " + err + "\n");
    EXPECT_FALSE(folder.exists("LATER"));
  }
}

// Balances with half a cent where a double still holds cents: carried to
// the digit, the books open as the program shows them closing.
TEST(CloseCommand, HalfCentBalancesAreCarriedExactly) {
  // The part after the bar is what rounding to cents would lose: 2977775593.915 has to come back
  // as 2977000000 + 775593.915, each within the 10 characters of the field.
  const struct {
    const char* whole;
    const char* part;
    const char* carried;  // the opening transactions' amounts
  } balances[] = {
      {"4000000000", ".015", "4000000000|0.015"},
      {"4000000000", ".005", "4000000000|0.005"},
      {"2977775593", ".915", "2977000000|775593.915"},
      {"1E11", ".125", "1E11|0.125"},
      {"9E11", ".125", "9E11|0.125"},
  };
  for (const auto& balance : balances) {
    SCOPED_TRACE(std::string(balance.whole) + " + " + balance.part);
    LedgerFolder folder;
    folder.write("H", journalRecord("06/30/83", "CAPITAL", balance.whole, "1", "30") +
                          journalRecord("07/01/83", "MORE", balance.part, "1", "30"));
    folder.write("HA", accountRecord("1", "CASH", "A") + accountRecord("30", "CAPITAL", "C"));
    folder.write("HN", companyRecord("HALF CENTS", " 2"));
    const CommandResult run = runClose({folder.base("H"), folder.base("N")});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string journal;
    const std::string carried = balance.carried;
    const std::size_t bar = carried.find('|');
    // Both parts are posted from 30 to 1, the larger one first, as the close must write them.
    for (const std::string& amount : {carried.substr(0, bar), carried.substr(bar + 1)}) {
      journal += journalRecord("01/01/84", "OPENING BALANCE", amount, "1", "30");
    }
    EXPECT_EQ(folder.read("N"), journal);
    // These books have no revenue or expenses, so there is no net income to carry and the two
    // sheets must match line for line.
    EXPECT_EQ(statementsOf(folder.base("N")).balanceSheet,
              statementsOf(folder.base("H")).balanceSheet);
  }
}

// The longest names the program takes: the files are written under longer
// temporary names first, which must still fit the folder.
TEST(CloseCommand, ANewLedgerOfTheLongestNameIsWritten) {
  LedgerFolder folder;
  writeDemo(folder);
  // The longest file of a ledger adds ".history.txt", 12 characters, to the name: 243 + 12 = 255,
  // the usual limit for a file name on Linux.
  for (const std::size_t length : {237u, 238u, 243u}) {
    const std::string name(length, 'N');
    SCOPED_TRACE(length);
    const CommandResult run = runClose({folder.base("DEMO"), folder.base(name), "-r", "30"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(folder.read(name + "A") == folder.read("DEMOA"));
    // Four of the eight files are the new ledger's, so a temporary file left behind would raise
    // the count. Removing those four below brings the folder back to the same start for the next
    // length.
    EXPECT_EQ(folder.allFiles().size(), 8u);
    for (const std::string& file : {name, name + "A", name + "N", name + ".history.txt"})
      std::filesystem::remove(folder.file(file));
  }
}

TEST(CloseCommand, TwoCapitalAccountsWithoutRetainedEarningsAreRefused) {
  LedgerFolder folder;
  writeDemo(folder);
  // The whole folder is compared, so a file written before the refusal and left there would be
  // found.
  const auto before = folder.allFiles();
  const CommandResult run = runClose({folder.base("DEMO"), folder.base("NEXT")});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "brambledge-close: the chart has 2 capital accounts (30 OWNER'S CAPITAL, 31 OWNER'S "
            "DRAWINGS): name the one that takes the net income with --retained\n");
  EXPECT_EQ(folder.allFiles(), before);
}

// A record cut short at a file's end is never read by the program, so it
// is not carried: the close says so, and --strict refuses.
TEST(CloseCommand, ARecordCutShortIsToldAndRefusedWhenStrict) {
  struct Case {
    const char* file;
    const char* named;
  };
  for (const Case& cut : {Case{"DEMO", "journal"}, Case{"DEMOA", "chart"}}) {
    SCOPED_TRACE(cut.named);
    LedgerFolder folder;
    writeDemo(folder);
    const std::string path = folder.file(cut.file);
    // The files are whole records of 128 bytes, so cutting 50 off the end leaves the 78 bytes that
    // the message names.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 50);
    const std::string told = std::string("brambledge-close: the ") + cut.named +
                             "'s last 78 bytes, a record cut short, which the program never "
                             "reads, are not carried\n";

    const auto before = folder.allFiles();
    // The strict run comes first because it must write nothing; the plain run after it can then
    // use the same new name, which would be refused if any of its files were there.
    const CommandResult strict =
        runClose({folder.base("DEMO"), folder.base("NEXT"), "-r", "30", "--strict"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_TRUE(strict.err.starts_with(told)) << strict.err;
    EXPECT_EQ(folder.allFiles(), before);

    const CommandResult run = runClose({folder.base("DEMO"), folder.base("NEXT"), "-r", "30"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The message has to come first, but further lines may follow it.
    EXPECT_TRUE(run.err.starts_with(told)) << run.err;
  }
}

TEST(CloseCommand, ANewLedgerAlreadyThereIsRefused) {
  LedgerFolder folder;
  writeDemo(folder);
  // One file of the new name is enough for a refusal, here a company file without its journal or
  // chart.
  folder.write("NEXTN", companyRecord("ANOTHER COMPANY", " 0"));
  const auto before = folder.allFiles();
  const CommandResult run = runClose({folder.base("DEMO"), folder.base("NEXT"), "-r", "30"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brambledge-close: \"" + folder.base("NEXTN") +
                         "\" exists already: a ledger is never written over\n");
  EXPECT_EQ(folder.allFiles(), before);
}

TEST(CloseCommand, TheOldLedgerOpenInTheProgramIsRefused) {
  LedgerFolder folder;
  writeDemo(folder);
  // Taken before the program starts, so the comparison below covers its opening of the ledger as
  // well as the refused close.
  const auto before = folder.allFiles();
  ProgramProcess program(folder.path());
  program.type(startUpKeys(folder.base("DEMO")));
  // The close may start once the menu is on the screen, as the program has its ledger open by
  // then; started earlier, it could run before the ledger is in use.
  ASSERT_TRUE(program.waitFor("            10 TO EXIT\n? ", std::chrono::seconds(30)))
      << program.output();

  const CommandResult run = runClose({folder.base("DEMO"), folder.base("NEXT"), "-r", "30"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "brambledge-close: the ledger \"" + folder.base("DEMO") +
                         "\" is open in Brambledge: try again once the program has ended\n");
  EXPECT_EQ(folder.allFiles(), before);

  // The program must still answer and end normally after the refusal.
  program.type("10\n");
  EXPECT_EQ(program.exitStatus(), 0);
}

}  // namespace
}  // namespace brambledge::testing
