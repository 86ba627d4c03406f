/*
 * Tests menu choice 7, which lists the chart on the screen and, after the answer Y, on paper too.
 * The keys are 7, the answer about printing, an answer to the closing prompt and 10 to end; the
 * transcript then shows the screen, and printer holds what went to paper. The two listings have
 * different columns, so the expected lines are laid out for each with placed.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/chart_scenarios.h"

namespace brambledge::testing {
namespace {

// The blank at the end belongs to the line, which showsLines compares whole.
const std::string kScreenHeading1 =
    "SEQUENCE   ACCOUNT            ACCOUNT                  ACCOUNT ";
const std::string kScreenHeading2 = "NUMBER     NUMBER             NAME                     TYPE";

TEST(ListCodeOfAccounts, PrintedListingMatchesTheLayoutByteForByte) {
  LedgerFolder folder;
  folder.write("L", "");
  folder.write("LN", companyRecord("ACME SUPPLY", " 2"));
  folder.write("LA", chartOf({accountRecord("10", "CASH", "A"),
                              accountRecord("5", "ACCOUNTS PAYABLE LTD", "L")}));
  ProgramRun run = runProgramWith(startUpKeys(folder.base(), "07/13/83") + "7\nY\n\n10\n");
  const std::string company = "ACME SUPPLY" + std::string(29, ' ');
  // Paper lines end in CR LF, and the listing ends with a form feed. The company name keeps its
  // 40-character field, here 11 characters and 29 blanks, and a sequence number has a blank on
  // either side.
  const std::string expected =
      std::string(13, ' ') + company + "\r\n" +        //
      std::string(13, ' ') + "CODE OF ACCOUNTS\r\n" +  //
      "07/13/83\r\n" +                                 //
      std::string(52, '-') + "\r\n" +                  //
      " \r\n" +                                        //
      "       SEQUENCE   ACCOUNT    ACCOUNT              ACCOUNT \r\n" +
      "       NUMBER     NUMBER     NAME                 TYPE \r\n" +
      placed({{8, " 1 "}, {21, "10"}, {30, "CASH" + std::string(16, ' ')}, {53, "A"}}) + "\r\n" +
      placed({{8, " 2 "}, {21, "5 "}, {30, "ACCOUNTS PAYABLE LTD"}, {53, "L"}}) + "\r\n" +
      "\x0c\r\n";
  EXPECT_EQ(run.printer, expected);
  // The screen has its own heading, without the date and the rule.
  EXPECT_TRUE(showsLines(
      run,
      {"<clear>", std::string(13, ' ') + company, std::string(13, ' ') + "CODE OF ACCOUNTS", " ",
       kScreenHeading1, kScreenHeading2, placed({{1, " 1 "}, {15, "10"}, {29, "CASH"}, {57, "A"}}),
       placed({{1, " 2 "}, {15, "5 "}, {29, "ACCOUNTS PAYABLE LTD"}, {57, "L"}}),
       "PRESS ENTER TO CONTINUE", "<clear>", kMenuFirstLine}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
}

TEST(ListCodeOfAccounts, OnlyAnUpperCaseYPrints) {
  // An empty answer and a small y count as no; the screen listing comes all the same.
  for (const char* answer : {"N", "", "y"}) {
    LedgerFolder folder;
    folder.write("LA", accountRecord("10", "CASH", "A"));
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "7\n" + answer + "\n\n10\n");
    EXPECT_EQ(run.printer, "") << '"' << answer << '"';
    EXPECT_TRUE(showsLines(run, {placed({{1, " 1 "}, {15, "10"}, {29, "CASH"}, {57, "A"}}),
                                 "PRESS ENTER TO CONTINUE"}))
        << '"' << answer << '"';
  }
}

TEST(ListCodeOfAccounts, ScreenLinesStandInPrintZonesForTheFirstHundredRecordsOnly) {
  LedgerFolder folder;
  std::string chart;
  for (int sequence = 1; sequence <= 101; ++sequence) {
    chart += sequence == 7 ? accountRecord("50", "CASH", "A")
                           : accountRecord(std::to_string(sequence % 100),
                                           "ACCOUNT " + std::to_string(sequence), "E");
  }
  folder.write("LA", chart);
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "7\nN\n\n10\n");
  // The print zones are 14 columns wide and start at 1, 15, 29, 43 and 57. A 20-character name
  // from column 29 ends at 48, past the start of the zone at 43, so the type stands at 57.
  EXPECT_TRUE(showsLines(run, {placed({{1, " 6 "}, {15, "6 "}, {29, "ACCOUNT 6"}, {57, "E"}}),
                               placed({{1, " 7 "}, {15, "50"}, {29, "CASH"}, {57, "A"}}),
                               placed({{1, " 8 "}, {15, "8 "}, {29, "ACCOUNT 8"}, {57, "E"}})}));
  EXPECT_TRUE(showsLines(run, {placed({{1, " 100 "}, {15, "0 "}, {29, "ACCOUNT 100"}, {57, "E"}}),
                               "PRESS ENTER TO CONTINUE"}));
  // LA holds 101 records, and no other account has this name, so finding it would mean that record
  // 101 was listed.
  EXPECT_EQ(run.transcriptText().find("ACCOUNT 101"), std::string::npos);
}

TEST(ListCodeOfAccounts, ANewLedgerListsTheHeadingsAndTheClosingPromptWantsANumber) {
  LedgerFolder folder;
  // N declines the paper, X is refused at the closing prompt, and 12 is accepted there. Nothing
  // was written to LA, so the prompt follows the headings directly. The line of 53 blanks is the
  // margin of 13 and the name's 40.
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "7\nN\nX\n12\n10\n");
  // The never-written company name is 40 zero bytes, shown as blanks.
  EXPECT_TRUE(showsLines(
      run, {"<clear>", std::string(53, ' '), std::string(13, ' ') + "CODE OF ACCOUNTS", " ",
            kScreenHeading1, kScreenHeading2, "PRESS ENTER TO CONTINUEX", "?Redo from start",
            "PRESS ENTER TO CONTINUE12", "<clear>", kMenuFirstLine}));
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.keysLeft, 0u);
}

}  // namespace
}  // namespace brambledge::testing
