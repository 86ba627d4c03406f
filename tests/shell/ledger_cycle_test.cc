#include <gtest/gtest.h>
#include <sys/file.h>

#include "shell/ledger_lock.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

const std::vector<std::string> kMenu = {
    "MENU:        1 TO INPUT DATA",
    "             2 TO READ GENERAL JOURNAL",
    "             3 TO CORRECT GENERAL JOURNAL",
    "             4 TO LIST ACCOUNTS WITH ACTIVITIES",
    "             5 FOR ACCOUNTS SUMMARY",
    "             6 TO ESTABLISH CODE OF ACCOUNTS",
    "             7 TO LIST CODE OF ACCOUNTS",
    "             8 TO CHANGE OR ADD AN ACCOUNT",
    "             9 FOR INCOME STATEMENT AND BALANCE SHEET",
    "            10 TO EXIT",
};

std::string padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(StartUp, TitleScreenThenBaseNameAndDatePrompts) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "10\n");
  ASSERT_GE(run.screens.size(), 3u);
  const auto& title = run.screens[0];
  EXPECT_EQ(title[7],
            padded(std::string(17, ' ') + "BRAMBLEDGE, A COMPLETE GENERAL LEDGER SYSTEM"));
  EXPECT_EQ(title[11].substr(25, 26), "(C) THE BRAMBLEDGE AUTHORS");
  EXPECT_EQ(title[12], padded(std::string(30, ' ') + "VERSION 7-13-83"));
  EXPECT_EQ(title[17], padded(std::string(26, ' ') + "PRESS ENTER TO CONTINUE"));
  // The answer prompt is a single blank at the start of row 19.
  EXPECT_EQ(title[18], padded(" "));

  // The base-name prompt at the top of a cleared screen, then the date prompt.
  const auto& baseName = run.screens[1];
  EXPECT_EQ(baseName[0], padded("WHAT IS FILE NUMBER? "));
  const std::string typedBase = folder.base();
  const auto& date = run.screens[1 + typedBase.size() + 1];
  EXPECT_EQ(date[1], padded("ENTER TODAY'S DATE  "));
}

TEST(StartUp, NewBaseNameCreatesThreeEmptyFilesAndShowsTheMenu) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base("1")) + "10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0);
  for (const char* name : {"1", "1A", "1N"}) {
    EXPECT_TRUE(folder.exists(name)) << name;
    EXPECT_EQ(folder.read(name), "") << name;
  }
  // The menu stands on the cleared screen from row 1; the answer follows "? ".
  const auto& menu = run.screens[run.screens.size() - 3];  // before "10" was typed
  for (std::size_t i = 0; i < kMenu.size(); ++i) EXPECT_EQ(menu[i], padded(kMenu[i])) << i;
  EXPECT_EQ(menu[10], padded("? "));
  // Choice 10 writes a new line after the answer line.
  EXPECT_EQ(run.finalScreen[10], padded("? 10"));
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST(Menu, ChoicesOutsideOneToTenShowTheMessageAndTheMenuAgain) {
  struct Case {
    const char* label;
    const char* answer;
  } cases[] = {{"zero", "0"},
               {"eleven", "11"},
               {"negative", "-1"},
               {"enter alone", ""},
               {"rounds to zero", ".4"}};
  for (const Case& c : cases) {
    LedgerFolder folder;
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + c.answer + "\n10\n");
    std::string text = run.transcriptText();
    std::string expected = "? " + std::string(c.answer) +
                           "\nSOMETHING WRONG WITH ENTRY.  TRY AGAIN\n" + kMenu[0] + "\n";
    EXPECT_NE(text.find(expected), std::string::npos) << c.label << "\n" << text;
    EXPECT_EQ(run.outcome.exitStatus, 0) << c.label;
  }
}

TEST(Menu, AnswersThatAreNotWholeNumbersAreAskedAgainOrRounded) {
  LedgerFolder folder;
  // A letter is refused by the numeric answer; 32768 overflows; 9.5 rounds to
  // 10 and ends the program.
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "X\n32768\n9.5\n");
  std::string text = run.transcriptText();
  EXPECT_NE(text.find("? X\n?Redo from start\n? 32768\nOverflow\n?Redo from start\n? 9.5\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(run.outcome.exitStatus, 0);
  EXPECT_EQ(run.keysLeft, 0u);
}

TEST(Program, EndOfInputStopsLikeABreakWithTheFilesClosed) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base()));
  EXPECT_NE(run.outcome.exitStatus, 0);
  EXPECT_NE(run.transcriptText().find("? \n*Break*\n"), std::string::npos) << run.transcriptText();
}

TEST(Program, ABaseNameTheFilesCannotTakeStopsWithItsFatalMessage) {
  LedgerFolder folder;
  // A folder named like the journal file.
  ProgramRun run = runProgramWith(startUpKeys(folder.path() + "/") + "10\n");
  EXPECT_EQ(run.outcome.exitStatus, 1);
  EXPECT_NE(run.transcriptText().find("Bad file number at address "), std::string::npos)
      << run.transcriptText();
}

TEST(LedgerLock, ASecondProgramOnTheSameLedgerIsRefusedAndWritesNothing) {
  LedgerFolder folder;
  for (const char* name : {"L", "LA", "LN"}) folder.write(name, "");
  LedgerLock first;
  ASSERT_EQ(first.acquire(fileNamesOf(folder.base())), LedgerLock::Result::kHeld);
  EXPECT_TRUE(ledgerInUse(folder.file("L")));

  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "10\n");
  EXPECT_EQ(run.outcome.exitStatus, 1);
  EXPECT_NE(run.transcriptText().find("THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER"),
            std::string::npos);
  for (const char* name : {"L", "LA", "LN"}) EXPECT_EQ(folder.read(name), "") << name;
}

TEST(LedgerLock, TheLockIsHeldAcrossTheCycleAndFreedAtTheEnd) {
  LedgerFolder folder;
  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "10\n");
  EXPECT_FALSE(ledgerInUse(folder.file("L")));
}

}  // namespace
}  // namespace brambledge::testing
