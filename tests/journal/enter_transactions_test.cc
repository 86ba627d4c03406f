/*
 * Runs the whole program on typed keys and checks both what the screen showed and the exact
 * contents of the ledger's files afterwards. The journal "L" holds the transactions, and the
 * company record "LN" holds the number of the last one, so most tests compare the two together.
 * Each test fills a LedgerFolder of its own before the run and reads it back after. The keys are
 * one stream shared by the start-up, the menu and the prompts, so one answer too many or too few
 * moves all later answers to the wrong prompt.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journal/journal_fixtures.h"

namespace brambledge::testing {
namespace {

// The blanks at the end belong to the prompts: an answer is echoed right behind them, and the
// tests build the expected line as prompt plus answer.
const std::string kDatePrompt = "ENTER TRANSACTION DATE (EXIT=E)      ";
const std::string kDescriptionPrompt = "ENTER TRANSACTION (E = EXIT )    ";
const std::string kAmountPrompt = "ENTER AMOUNT                     ";
const std::string kDebitPrompt = "ENTER ACCOUNT DEBITED            ";
const std::string kCreditPrompt = "ACCOUNT CREDITED                 ";

// The five answers of one transaction, each ended by Enter, then the
// confirmation answer.
std::string transactionKeys(std::string_view date, std::string_view description,
                            std::string_view amount, std::string_view debit,
                            std::string_view credit, std::string_view confirmation = "Y") {
  // An empty answer still adds its line end, which makes it a bare Enter at the prompt; leaving it
  // out would hand the next answer to the wrong prompt.
  std::string keys;
  for (std::string_view answer : {date, description, amount, debit, credit, confirmation}) {
    keys += std::string(answer) + "\n";
  }
  return keys;
}

// Only the chart "LA" exists at the start, so the program has to begin the journal and the company
// record itself. In the keys, "1" picks entry at the menu, "E" leaves the date prompt and "10"
// ends the program.
TEST(JournalEntry, ANewLedgersFirstTransactionIsNumberOne) {
  LedgerFolder folder;
  folder.write("LA", twoAccountChart());
  ProgramRun run =
      runProgramWith(startUpKeys(folder.base()) + "1\n" +
                     transactionKeys("02/03/83", "RENT", "125.50", "10", "20") + "E\n10\n");
  expectNormalEnd(run);

  // T is 0 and no journal record is read: the buffer's zero bytes show as blanks.
  EXPECT_TRUE(
      hasLines(run, {"? 1", "<clear>", "LAST TRANSACTION NUMBER WAS NUMBER       0 ",
                     padTo("TRANSACTION              ", 45), padTo("AMOUNT                   ", 35),
                     padTo("ACCOUNT DEBITED          ", 27), padTo("ACCOUNT CREDITED         ", 27),
                     kDatePrompt + "02/03/83"}));
  // The confirmation below the prompts, each account's name from column 29.
  EXPECT_TRUE(hasLines(
      run, {kCreditPrompt + "20", " ", std::string(57, '-'), " ", "DATE               02/03/83",
            "TRANSACTION        RENT", "AMOUNT             125.50",
            padTo("ACCOUNT DEBITED    10", 28) + padTo("CASH", 20),
            padTo("ACCOUNT CREDITED   20", 28) + padTo("CAPITAL", 20), " ",
            "IS ALL OF THE ABOVE CORRECT (Y OR N)?", "? Y", " ", " ", kDatePrompt + "E", "<clear>",
            kMenuFirstLine}));

  EXPECT_EQ(folder.read("L"), journalRecord("02/03/83", "RENT", "125.50", "10", "20"));
  // No company name was ever stored, so the record that is made holds the new count without one.
  EXPECT_EQ(folder.read("LN"), namelessCompanyRecord(" 1"));
}

// The transaction answered with "N" must use up no number and leave no record; the next one
// confirmed becomes 13. Its description of 20 characters and its amount of 10 fill their fields
// exactly, which shows that the limits themselves are still accepted.
TEST(JournalEntry, ALedgerAtTwelveSavesThirteenAfterATransactionNotConfirmed) {
  LedgerFolder folder;
  const std::string journal =
      numberedJournal(11) + journalRecord("12/31/82", "LAST ONE", "99.5", "30", "40");
  folder.write("L", journal);
  folder.write("LN", companyRecord("ACME SUPPLY", " 12"));
  ProgramRun run = runProgramWith(
      startUpKeys(folder.base()) + "1\n" +
      transactionKeys("01/15/83", "STAMPS", "3", "1", "2", "N") +
      // Answers of the full widths; the empty date keeps 01/15/83.
      transactionKeys("", "OFFICE CHAIRS FOR 20", "1234567.89", "10", "20") + "E\n10\n");
  expectNormalEnd(run);

  // This ledger has no chart, so the account lines show bare numbers with no name behind them.
  EXPECT_TRUE(hasLines(run, {"<clear>", "LAST TRANSACTION NUMBER WAS NUMBER       12 ",
                             padTo("TRANSACTION              LAST ONE", 45),
                             padTo("AMOUNT                   99.5", 35),
                             "ACCOUNT DEBITED          30", "ACCOUNT CREDITED         40"}));
  // "N" goes straight back to the date prompt: no clearing, no last-transaction block.
  EXPECT_TRUE(hasLines(run, {"? N", kDatePrompt}));

  // STAMPS is missing from the journal, but its date lives on: the empty date answer of the second
  // transaction took 01/15/83 over from it.
  EXPECT_EQ(folder.read("L"),
            journal + journalRecord("01/15/83", "OFFICE CHAIRS FOR 20", "1234567.89", "10", "20"));
  EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 13"));
}

// The journal's own length decides the next number, not the company record. Going by the count of
// 13 would write record 14 and leave a hole at 13.
TEST(JournalEntry, ACompanyRecordAheadOfTheJournalNumbersAfterTheJournalsLastRecord) {
  // A save cut short between its two writes: the company record says 13,
  // the journal holds 12 records.
  LedgerFolder folder;
  const std::string journal =
      numberedJournal(11) + journalRecord("12/31/82", "LAST ONE", "99.5", "30", "40");
  folder.write("L", journal);
  folder.write("LN", companyRecord("ACME SUPPLY", " 13"));
  ProgramRun run =
      runProgramWith(startUpKeys(folder.base()) + "1\n" +
                     transactionKeys("01/15/83", "STAMPS", "3", "10", "20") + "E\n10\n");
  expectNormalEnd(run);
  EXPECT_TRUE(hasLines(run, {"<clear>", "LAST TRANSACTION NUMBER WAS NUMBER       12 ",
                             padTo("TRANSACTION              LAST ONE", 45)}));
  // No never-written record 13 is left in the journal.
  EXPECT_EQ(folder.read("L"), journal + journalRecord("01/15/83", "STAMPS", "3", "10", "20"));
  // The count stays at 13, because the new record 13 is the one it had already announced.
  EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 13"));
}

// Each text typed is one character over its limit: 8 for the date, 20 for the description, 10 for
// the amount and 2 for an account number.
TEST(JournalEntry, EachTooLongAnswerRepeatsOnlyItsOwnPrompt) {
  struct Case {
    const char* label;
    std::size_t answer;  // which of the five answers is first typed too long
    std::string tooLong;
    std::string message;
  } cases[] = {
      {"date of 9", 0, "02/03/198", "LENGTH OF DATE TOO LONG.  TRY AGAIN"},
      {"description of 21", 1, "ABCDEFGHIJKLMNOPQRSTU",
       "LENGTH OF TRANSACTION TOO LONG. TRY AGAIN"},
      {"amount of 11", 2, "12345678.90", "TOO MUCH MONEY.  TRY AGAIN"},
      {"debit of 3", 3, "100", "WRONG ACCOUNT NUMBER.  TRY AGAIN"},
      {"credit of 3", 4, "200", "WRONG ACCOUNT NUMBER.  TRY AGAIN"},
  };
  // Prompts and answers stand in the order the program asks for them, and Case::answer is an index
  // into both.
  const std::vector<std::string> prompts = {kDatePrompt, kDescriptionPrompt, kAmountPrompt,
                                            kDebitPrompt, kCreditPrompt};
  const std::vector<std::string> answers = {"02/03/83", "RENT", "125.50", "10", "20"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    LedgerFolder folder;
    std::string keys = startUpKeys(folder.base()) + "1\n";
    for (std::size_t i = 0; i < answers.size(); ++i) {
      // The long text goes in before the good answer to the same prompt, so a program that went
      // on, or started over at the date, would read the remaining answers at the wrong prompts.
      if (i == c.answer) keys += c.tooLong + "\n";
      keys += answers[i] + "\n";
    }
    ProgramRun run = runProgramWith(keys + "Y\nE\n10\n");
    expectNormalEnd(run);

    std::vector<std::string> expected = {prompts[c.answer] + c.tooLong, c.message,
                                         prompts[c.answer] + answers[c.answer]};
    // The line after the accepted answer is the next prompt with its own answer. For the credit
    // account, index 4, there is no next prompt, and the blank line that opens the confirmation
    // follows instead.
    expected.push_back(c.answer + 1 < prompts.size() ? prompts[c.answer + 1] + answers[c.answer + 1]
                                                     : " ");
    EXPECT_TRUE(hasLines(run, expected));
    // The refused text must leave no trace: the stored record is the same in all five cases.
    EXPECT_EQ(folder.read("L"), journalRecord("02/03/83", "RENT", "125.50", "10", "20"));
  }
}

// The start-up date 01/01/83 is the working date here. The first transaction answers with Enter
// alone and the second with three blanks; both must be stored under that date, not under a blank
// one.
TEST(JournalEntry, EmptyAndBlankDateAnswersKeepTheWorkingDate) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base(), "01/01/83") + "1\n" +
                                  transactionKeys("", "FIRST", "1", "10", "20") +
                                  transactionKeys("   ", "SECOND", "2", "10", "20") + "E\n10\n");
  expectNormalEnd(run);
  EXPECT_EQ(folder.read("L"), journalRecord("01/01/83", "FIRST", "1", "10", "20") +
                                  journalRecord("01/01/83", "SECOND", "2", "10", "20"));
  EXPECT_EQ(folder.read("LN"), namelessCompanyRecord(" 2"));
}

TEST(JournalEntry, ATooLongDateIsRefusedButStaysTheWorkingDate) {
  LedgerFolder folder;
  // The start-up date is too long, so the empty answer is refused as well;
  // the refused 9-character date is the date under the listing's title.
  ProgramRun run =
      runProgramWith(startUpKeys(folder.base(), "123456789A") + "1\n\n\n987654321\nE\n2\nE\n10\n");
  expectNormalEnd(run);
  const std::string refusal = "LENGTH OF DATE TOO LONG.  TRY AGAIN";
  EXPECT_TRUE(hasLines(run, {kDatePrompt, refusal, kDatePrompt, refusal, kDatePrompt + "987654321",
                             refusal, kDatePrompt + "E", "<clear>"}));
  // The date shown is the refused one, not that of the start-up: a typed date replaces the working
  // date before its length is judged.
  EXPECT_TRUE(hasLines(
      run, {std::string(24, ' ') + "GENERAL JOURNAL", " ", std::string(27, ' ') + "987654321"}));
  EXPECT_EQ(folder.read("L"), "");
}

// A small "e" is data at both prompts, and a capital "E" is data at the amount and the accounts.
// The second round gives a date and then leaves at the description, so only the first transaction
// is stored.
TEST(JournalEntry, OnlyUpperCaseEAtTheDateOrDescriptionLeaves) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "1\n" +
                                  transactionKeys("e", "e", "E", "E", "E") + "01/09/83\nE\n10\n");
  expectNormalEnd(run);
  EXPECT_EQ(folder.read("L"), journalRecord("e", "e", "E", "E", "E"));
  // "E" at the description leaves without clearing: the menu follows below.
  EXPECT_TRUE(hasLines(run, {kDescriptionPrompt + "E", kMenuFirstLine}));
}

// Record 999 is the last the journal takes. The keys hold no "E" after the transaction, since the
// program returns to the menu by itself; the "1" behind it tries entry once more.
TEST(JournalEntry, TheNineHundredNinetyNinthSaveSaysTheJournalIsFullAtOnce) {
  LedgerFolder folder;
  const std::string journal = numberedJournal(998);
  folder.write("L", journal);
  folder.write("LN", companyRecord("ACME SUPPLY", " 998"));
  // After the save the menu follows, through a new opening, which finds the
  // journal full again before any date is asked for.
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "1\n" +
                                  transactionKeys("03/01/83", "LAST", "5", "10", "20") + "1\n10\n");
  expectNormalEnd(run);
  const std::string full = "THE JOURNAL IS FULL.  CLOSE THE YEAR WITH BRAMBLEDGE-CLOSE";
  EXPECT_TRUE(hasLines(run, {"? Y", " ", " ", full, kMenuFirstLine}));
  // On the second opening the last-transaction block is still shown, and the message stands where
  // the date prompt would be.
  EXPECT_TRUE(hasLines(run, {"ACCOUNT CREDITED         20", full, kMenuFirstLine}));
  EXPECT_EQ(folder.read("L"), journal + journalRecord("03/01/83", "LAST", "5", "10", "20"));
  EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 999"));
}

// Both refused texts are short enough for the field, so it is their value that counts: 1E99 is too
// large, and &H10000 is 65536, one more than four hex digits can hold.
TEST(JournalEntry, AnAmountBeyondTheNumberRangeIsAskedAgain) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "1\n01/05/83\nX\n1E99\n&H10000\n" +
                                  "ABC\n10\n20\nY\nE\n10\n");
  expectNormalEnd(run);
  const std::string refusal = "AMOUNT TOO LARGE.  TRY AGAIN";
  EXPECT_TRUE(hasLines(run, {kAmountPrompt + "1E99", refusal, kAmountPrompt + "&H10000", refusal,
                             kAmountPrompt + "ABC", kDebitPrompt + "10"}));
  // Any other text, numeric or not, is taken as typed.
  EXPECT_EQ(folder.read("L"), journalRecord("01/05/83", "X", "ABC", "10", "20"));
}

}  // namespace
}  // namespace brambledge::testing
