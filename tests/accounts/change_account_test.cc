/*
 * Plays whole runs of the program from scripted keys to test menu choice 8, which changes an
 * account of the chart or adds one. Each test fills a LedgerFolder, hands the keys to
 * runProgramWith, then checks consecutive transcript lines and the bytes of LA, where an account
 * takes 128 bytes. The program asks first whether the account shown is correct, then whether the
 * new values are; the tests follow which answers store, go on or leave.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/chart_scenarios.h"

namespace brambledge::testing {
namespace {

const std::string kSequencePrompt =
    "SEQUENCE NUMBER OF ACCOUNT TO CHANGE OR NEXT SEQUENCE NUMBER TO ADD AN ACCOUNT (EXIT = E)";
// The 89-character prompt runs on into a second screen line.
const std::string kSequencePromptStart = kSequencePrompt.substr(0, 80);
// What remains is "EXIT = E)", with the typed answer right after it. Constants here are
// initialised in order of definition, so this must stay below kSequencePrompt.
const std::string kSequencePromptEnd = kSequencePrompt.substr(80);
const std::string kBadSequence = "SEQUENCE NUMBER MUST BE FROM 1 TO 100.  TRY AGAIN";

const std::string kChartOfThree =
    chartOf({accountRecord("10", "CASH", "A"), accountRecord("20", "BANK", "A"),
             accountRecord("30", "SALES", "R")});

std::string chartOfHundred() {
  std::string chart;
  for (int sequence = 1; sequence <= 100; ++sequence) {
    // The number is the same in each record, so the name alone tells which one the program picked.
    chart += accountRecord("1", "ACCOUNT " + std::to_string(sequence), "A");
  }
  return chart;
}

// The keys are 8 at the menu, record 3, N to the first question, three new values, Enter alone to
// store them, N for no more entries and 10 to end.
TEST(ChangeOrAddAccount, ChangingAnAccountShowsItAsReadAndRewritesItsRecordOnly) {
  LedgerFolder folder;
  folder.write("LA", kChartOfThree);
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "8\n3\nN\n40\nRENT\nE\n\nN\n10\n");
  EXPECT_TRUE(
      showsLines(run, {"<clear>",
                       kSequencePromptStart,
                       kSequencePromptEnd + "3",
                       "PRESENTLY THIS ACCOUNT IS LISTED AS",
                       " ",
                       placed({{1, "ACCOUNT NUMBER 30"}, {29, "SALES" + std::string(15, ' ')}}),
                       "TYPE =         R",
                       " ",
                       "IS THIS CORRECT (Y OR N)? N",
                       "<clear>",
                       "ENTER NEW ACCOUNT NUMBER              40",
                       "ENTER NEW ACCOUNT NAME                RENT",
                       "ENTER ACCOUNT TYPE (A ,C, R, L, OR E) E",
                       " ",
                       placed({{1, "ACCOUNT NUMBER "}, {29, "40"}, {43, "RENT"}}),
                       placed({{1, "TYPE = "}, {15, "E"}}),
                       " ",
                       "IS THIS CORRECT (E=EXIT)? ",
                       "ARE THERE MORE ENTRIES (Y OR N)? N",
                       "<clear>",
                       kMenuFirstLine}));
  // Records 1 and 2 fill the first 256 bytes and must stay as they were; record 3 is replaced in
  // place.
  EXPECT_EQ(folder.read("LA"), kChartOfThree.substr(0, 256) + accountRecord("40", "RENT", "E"));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST(ChangeOrAddAccount, NewValuesAreShownAsTypedAndCutOnlyWhenStored) {
  LedgerFolder folder;
  folder.write("LA", kChartOfThree);
  const std::string name25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
  // In the third round the five empty answers go to the first question, the number, the name, the
  // type and the second question, so Enter alone both opens a change and stores it.
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "8\n1\nN\n123\n" + name25 +
                                  "\nASSET\nY\nY\n" +       // cut at the field widths
                                  "2\nN\nE\nE\nr\n\nY\n" +  // "E" is a value; the type as typed
                                  "3\n\n\n\n\n\nN\n" +      // empty answers become blanks
                                  "10\n");
  EXPECT_TRUE(showsLines(run, {placed({{1, "ACCOUNT NUMBER "}, {29, "123"}, {43, name25}}),
                               placed({{1, "TYPE = "}, {15, "ASSET"}})}));
  // The fields take 2, 20 and 1 characters: 123 becomes 12, the 25 letters end at T, and ASSET
  // becomes A. The small r is stored as it is.
  EXPECT_EQ(folder.read("LA"), chartOf({accountRecord("12", name25.substr(0, 20), "A"),
                                        accountRecord("E", "E", "r"), accountRecord("", "", "")}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST(ChangeOrAddAccount, AddingBeyondTheEndLeavesNeverWrittenRecordsThatListAsBlanks) {
  LedgerFolder folder;
  folder.write("LA", kChartOfThree.substr(0, 256));
  ProgramRun run =
      runProgramWith(startUpKeys(folder.base()) + "8\n5\n\n50\nCASH\nA\nY\nN\n" + "7\nN\n\n10\n");
  // Record 5 lies past the end of the file: its zero bytes show as blanks.
  EXPECT_TRUE(showsLines(run, {"PRESENTLY THIS ACCOUNT IS LISTED AS", " ",
                               placed({{1, "ACCOUNT NUMBER   "}, {29, std::string(20, ' ')}}),
                               "TYPE =          ", " ", "IS THIS CORRECT (Y OR N)? "}));
  const std::string chart = folder.read("LA");
  // Five records of 128 bytes: record 5 starts at byte 512, which leaves 256 bytes for records 3
  // and 4. ASSERT ends the test on a shorter file, where substr could throw.
  ASSERT_EQ(chart.size(), 640u);
  EXPECT_EQ(chart.substr(256, 256), std::string(256, '\0'));
  EXPECT_EQ(chart.substr(512), accountRecord("50", "CASH", "A"));
  // The listing shows records 3 and 4 like any other.
  const std::string blankAccount = placed({{15, "  "}, {29, std::string(20, ' ')}, {57, " "}});
  // blankAccount begins with 14 blanks; dropping three makes room for the sequence number and
  // keeps the other columns in place.
  EXPECT_TRUE(showsLines(run, {" 3 " + blankAccount.substr(3), " 4 " + blankAccount.substr(3),
                               placed({{1, " 5 "}, {15, "50"}, {29, "CASH"}, {57, "A"}})}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
}

TEST(ChangeOrAddAccount, EachLeavingAnswerEndsTheRunWithoutWritingMore) {
  struct Case {
    const char* label;
    const char* keys;
    std::string lastLine;  // the answer line before the screen is cleared
    std::string chart;
  } cases[] = {
      {"E at the sequence prompt", "E\n", kSequencePromptEnd + "E", kChartOfThree},
      {"N at the second question", "1\nN\n11\nONE\nA\nN\n", "IS THIS CORRECT (E=EXIT)? N",
       kChartOfThree},
      {"E at the second question", "1\nN\n11\nONE\nA\nE\n", "IS THIS CORRECT (E=EXIT)? E",
       kChartOfThree},
      {"Y at the first question, after an earlier change", "1\nN\n11\nONE\nA\nY\nY\n2\nY\n",
       "IS THIS CORRECT (Y OR N)? Y", accountRecord("11", "ONE", "A") + kChartOfThree.substr(128)},
  };
  for (const Case& c : cases) {
    LedgerFolder folder;
    folder.write("LA", kChartOfThree);
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "8\n" + c.keys + "10\n");
    EXPECT_TRUE(showsLines(run, {c.lastLine, "<clear>", kMenuFirstLine})) << c.label;
    // In the last case record 1 is stored before the later Y leaves, so the new record is followed
    // by the old bytes from 128 on.
    EXPECT_EQ(folder.read("LA"), c.chart) << c.label;
    EXPECT_EQ(run.outcome.exitStatus, 0) << c.label;
    EXPECT_EQ(run.keysLeft, 0u) << c.label;
  }
}

// Halves round away from zero: -0.5 gives -1 and 100.5 gives 101. Single precision has steps of
// about 0.0000076 near 100, so 100.49999999 becomes 100.5 and then 101. It can still hold 1E30,
// but 1E39 exceeds its largest value, about 3.4E38.
TEST(ChangeOrAddAccount, SequenceNumbersOutsideTheChartAreRefusedAndAskedAgain) {
  struct Case {
    const char* label;
    const char* answer;
  } cases[] = {
      {"Enter alone", ""},
      {"not a number", "X"},
      {"lower-case e is no exit", "e"},
      {"zero", "0"},
      {"rounds to zero", "0.4"},
      {"negative", "-1"},
      {"rounds to -1", "-0.5"},
      {"past the chart", "101"},
      {"rounds to 101", "100.5"},
      {"rounds to 100.5 in single precision", "100.49999999"},
      {"past the record numbers", "32768"},
      {"huge", "1E30"},
      {"beyond the number range", "1E39"},
  };
  for (const Case& c : cases) {
    LedgerFolder folder;
    folder.write("LA", kChartOfThree);
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "8\n" + c.answer + "\nE\n10\n");
    EXPECT_TRUE(showsLines(run, {kSequencePromptEnd + c.answer, kBadSequence, kSequencePromptStart,
                                 kSequencePromptEnd + "E", "<clear>", kMenuFirstLine}))
        << c.label;
    EXPECT_EQ(folder.read("LA"), kChartOfThree) << c.label;
    EXPECT_EQ(run.outcome.exitStatus, 0) << c.label;
    EXPECT_EQ(run.keysLeft, 0u) << c.label;
  }
}

// 0.49999999 becomes 0.5 in single precision and so selects record 1, though it is typed as less
// than a half. 3X counts as its leading number, and the blanks in " 1 2 " drop out, which gives
// 12.
TEST(ChangeOrAddAccount, SequenceAnswersRoundToTheRecordTheySelect) {
  struct Case {
    const char* answer;
    int sequence;
  } cases[] = {{"2.5", 3},     {"0.5", 1},   {"1.49", 1}, {"0.49999999", 1},
               {"100.4", 100}, {"1E2", 100}, {"3X", 3},   {" 1 2 ", 12}};
  // One folder serves all the cases, because Y at the first question leaves without writing; the
  // check after the loop holds them to that.
  LedgerFolder folder;
  folder.write("LA", chartOfHundred());
  for (const Case& c : cases) {
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "8\n" + c.answer + "\nY\n10\n");
    // The empty text at column 49 only pads the line: the name field fills columns 29 to 48, and
    // showsLines compares whole lines.
    EXPECT_TRUE(showsLines(run, {placed({{1, "ACCOUNT NUMBER 1 "},
                                         {29, "ACCOUNT " + std::to_string(c.sequence)},
                                         {49, ""}}),
                                 "TYPE =         A"}))
        << '"' << c.answer << '"';
  }
  EXPECT_EQ(folder.read("LA"), chartOfHundred());
}

}  // namespace
}  // namespace brambledge::testing
