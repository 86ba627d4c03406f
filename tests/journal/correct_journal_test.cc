#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_fixtures.h"

namespace brambledge::testing {
namespace {

const std::string kNumberPrompt = "TRANSACTION NUMBER TO CORRECT ";
const std::string kHeading = "PRESENTLY THIS TRANSACTION IS ENTERED AS";
// The change prompt fills one screen line; its last 24 characters start the next.
const std::string kChangePromptLine =
    "IF ONE OR MORE OF THESE VALUES IS TO BE CHANGED ENTER Y (EXIT = E),             ";
const std::string kChangeAnswerLine = "   FOR NO CHANGE TYPE * ";
const std::string kConfirmLine = "IS ALL OF THE ABOVE CORRECT (Y OR N) ? ";
const std::string kMoreLine = "ARE THERE MORE TRANSACTIONS TO CORRECT (Y OR N)? ";
const std::string kNoSuchTransaction = "NO SUCH TRANSACTION.  TRY AGAIN";

// Five transactions, the fifth debiting CASH and crediting CAPITAL.
struct CorrectionLedger {
  CorrectionLedger() {
    folder.write("L", journal);
    folder.write("LA", twoAccountChart());
    folder.write("LN", company);
  }
  const std::string journal =
      numberedJournal(4) + journalRecord("03/05/83", "WIDGETS", "250", "10", "20");
  const std::string company = companyRecord("ACME SUPPLY", " 5");
  LedgerFolder folder;
};

// Transaction 5 as stored: each account number run together with its name.
const std::vector<std::string> kStoredFifth = {
    kHeading,
    "DATE                 03/05/83",
    padTo("TRANSACTION          WIDGETS", 41),
    padTo("AMOUNT               250", 31),
    "ACCOUNT DEBITED      10" + padTo("CASH", 20),
    "ACCOUNT CREDITED     20" + padTo("CAPITAL", 20),
    kChangePromptLine,
};

// The listing's heading shows the working date at column 28; "E" leaves it.
std::string listedDateLine(const std::string& date) { return std::string(27, ' ') + date; }

TEST(JournalCorrection, StarKeepsEveryFieldAndTheRecordIsWrittenBackUnchanged) {
  CorrectionLedger ledger;
  ProgramRun run = runProgramWith(startUpKeys(ledger.folder.base(), "01/01/83") +
                                  "3\n5\nY\n*\n*\n*\n*\n*\nY\nN\n2\nE\n10\n");
  expectNormalEnd(run);

  std::vector<std::string> expected = {"? 3", "<clear>", kNumberPrompt + "5"};
  expected.insert(expected.end(), kStoredFifth.begin(), kStoredFifth.end());
  expected.push_back(kChangeAnswerLine + "Y");
  for (const char* prompt :
       {"ENTER NEW DATE                    ", "ENTER NEW TRANSACTION             ",
        "ENTER NEW AMOUNT                  ", "ENTER NEW ACCOUNT TO BE DEBITED   ",
        "ENTER NEW ACCOUNT TO BE CREDITED  "}) {
    expected.push_back(std::string(prompt) + "*");
  }
  // The revised block: the working values, a blank between number and name.
  const std::vector<std::string> revised = {" ",
                                            kHeading,
                                            "DATE                 03/05/83",
                                            padTo("TRANSACTION          WIDGETS", 41),
                                            padTo("AMOUNT               250", 31),
                                            "ACCOUNT DEBITED      10 " + padTo("CASH", 20),
                                            "ACCOUNT CREDITED     20 " + padTo("CAPITAL", 20),
                                            kConfirmLine + "Y",
                                            kMoreLine + "N",
                                            "<clear>"};
  expected.insert(expected.end(), revised.begin(), revised.end());
  EXPECT_TRUE(hasLines(run, expected));
  // The working date is now transaction 5's.
  EXPECT_TRUE(hasLines(run, {" ", listedDateLine("03/05/83")}));

  EXPECT_EQ(ledger.folder.read("L"), ledger.journal);
  EXPECT_EQ(ledger.folder.read("LN"), ledger.company);
}

TEST(JournalCorrection, ReplacementsAreStoredCutToTheirFieldsAndAnEmptyDateIsBlank) {
  CorrectionLedger ledger;
  ProgramRun run =
      runProgramWith(startUpKeys(ledger.folder.base()) + "3\n5\nY\n\n" +
                     "NEW DESCRIPTION IS TOO LONG\n1E99\n99.99\n20\n10\nY\nN\n" + "2\nE\n10\n");
  expectNormalEnd(run);
  // An amount beyond the number range is asked for again.
  EXPECT_TRUE(hasLines(
      run, {"ENTER NEW AMOUNT                  1E99", "AMOUNT TOO LARGE.  TRY AGAIN",
            "ENTER NEW AMOUNT                  99.99", "ENTER NEW ACCOUNT TO BE DEBITED   20"}));
  // The revised block shows the texts whole and the names of the new accounts.
  EXPECT_TRUE(hasLines(
      run, {kHeading, "DATE                 ", "TRANSACTION          NEW DESCRIPTION IS TOO LONG",
            "AMOUNT               99.99", "ACCOUNT DEBITED      20 " + padTo("CAPITAL", 20),
            "ACCOUNT CREDITED     10 " + padTo("CASH", 20), kConfirmLine + "Y"}));
  EXPECT_TRUE(hasLines(run, {" ", listedDateLine(""), " "}));

  EXPECT_EQ(
      ledger.folder.read("L"),
      numberedJournal(4) + journalRecord("        ", "NEW DESCRIPTION IS T", "99.99", "20", "10"));
  EXPECT_EQ(ledger.folder.read("LN"), ledger.company);
}

TEST(JournalCorrection, AnAccountNumberBeyondTheNumberRangeIsAskedAgain) {
  const std::string kTooLarge = "ACCOUNT NUMBER TOO LARGE.  TRY AGAIN";
  for (const std::string& typed :
       std::vector<std::string>{"1E39", "&H1FFFF", std::string(40, '9')}) {
    SCOPED_TRACE(typed);
    CorrectionLedger ledger;
    ProgramRun run = runProgramWith(startUpKeys(ledger.folder.base()) + "3\n5\nY\n*\n*\n*\n" +
                                    typed + "\n20\n" + typed + "\n10\nY\nN\n10\n");
    expectNormalEnd(run);
    EXPECT_TRUE(hasLines(
        run, {"ENTER NEW ACCOUNT TO BE DEBITED   " + typed, kTooLarge,
              "ENTER NEW ACCOUNT TO BE DEBITED   20", "ENTER NEW ACCOUNT TO BE CREDITED  " + typed,
              kTooLarge, "ENTER NEW ACCOUNT TO BE CREDITED  10"}));
    EXPECT_EQ(ledger.folder.read("L"),
              numberedJournal(4) + journalRecord("03/05/83", "WIDGETS", "250", "20", "10"));
  }
}

TEST(JournalCorrection, NotConfirmedShowsTheStoredRecordAgainAndTheNextPassStartsFromIt) {
  CorrectionLedger ledger;
  ProgramRun run = runProgramWith(startUpKeys(ledger.folder.base()) + "3\n5\nY\n" +
                                  "*\nCHANGED\n*\n20\n*\nN\n" +  // a change not confirmed
                                  "Y\n*\n*\n*\n*\n*\nY\n" +      // a pass of no change
                                  "Y\n4\nE\n10\n");
  expectNormalEnd(run);

  std::vector<std::string> afterN = {"ACCOUNT DEBITED      20 " + padTo("CAPITAL", 20),
                                     "ACCOUNT CREDITED     20 " + padTo("CAPITAL", 20),
                                     kConfirmLine + "N"};
  // The stored block again, with the names of the stored accounts.
  afterN.insert(afterN.end(), kStoredFifth.begin(), kStoredFifth.end());
  EXPECT_TRUE(hasLines(run, afterN));
  // The second pass starts from the stored texts, not from CHANGED.
  EXPECT_TRUE(
      hasLines(run, {"ENTER NEW ACCOUNT TO BE CREDITED  *", " ", kHeading,
                     "DATE                 03/05/83", padTo("TRANSACTION          WIDGETS", 41)}));
  // More: the screen is cleared and the next number asked at its top.
  EXPECT_TRUE(hasLines(run, {kMoreLine + "Y", "<clear>", kNumberPrompt + "4", kHeading,
                             padTo("DATE                 01/02/83", 29)}));
  EXPECT_TRUE(hasLines(run, {kChangeAnswerLine + "E", "<clear>", kMenuFirstLine}));

  EXPECT_EQ(ledger.folder.read("L"), ledger.journal);
}

TEST(JournalCorrection, ANumberThatIsNoTransactionOfTheLedgerIsAskedAgain) {
  CorrectionLedger ledger;
  ProgramRun run = runProgramWith(startUpKeys(ledger.folder.base(), "01/01/83") +
                                  "3\n\n0\n0.4\n-1\n6\n32768\n4.6\nE\n2\nE\n10\n");
  expectNormalEnd(run);

  std::vector<std::string> expected;
  for (const char* refused : {"", "0", "0.4", "-1", "6", "32768"}) {
    expected.push_back(kNumberPrompt + refused);
    expected.push_back(kNoSuchTransaction);
  }
  // 4.6 rounds to 5, the last transaction.
  expected.push_back(kNumberPrompt + "4.6");
  expected.insert(expected.end(), kStoredFifth.begin(), kStoredFifth.end());
  EXPECT_TRUE(hasLines(run, expected));
  // Leaving with "E" writes nothing, but the working date is transaction 5's.
  EXPECT_TRUE(hasLines(run, {" ", listedDateLine("03/05/83")}));
  EXPECT_EQ(ledger.folder.read("L"), ledger.journal);
}

TEST(JournalCorrection, ALedgerWithoutTransactionsSaysSoAndGoesBackToTheMenu) {
  LedgerFolder folder;
  folder.write("LN", companyRecord("ACME SUPPLY", ""));
  ProgramRun run = runProgramWith(startUpKeys(folder.base(), "01/01/83") + "3\n10\n");
  expectNormalEnd(run);
  // No number is asked for; the menu follows the message at once.
  EXPECT_TRUE(
      hasLines(run, {"THERE ARE NO TRANSACTIONS TO CORRECT", "MENU:        1 TO INPUT DATA"}));
  EXPECT_EQ(run.transcriptText().find(kNumberPrompt), std::string::npos);
}

}  // namespace
}  // namespace brambledge::testing
