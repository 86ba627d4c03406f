#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/exit_statuses.h"
#include "shell/ledger_lock.h"
#include "support/memory_printer_port.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// The menu as the transcript shows it, up to the answer's "? ".
constexpr std::string_view kMenu =
    "MENU:        1 TO INPUT DATA\n"
    "             2 TO READ GENERAL JOURNAL\n"
    "             3 TO CORRECT GENERAL JOURNAL\n"
    "             4 TO LIST ACCOUNTS WITH ACTIVITIES\n"
    "             5 FOR ACCOUNTS SUMMARY\n"
    "             6 TO ESTABLISH CODE OF ACCOUNTS\n"
    "             7 TO LIST CODE OF ACCOUNTS\n"
    "             8 TO CHANGE OR ADD AN ACCOUNT\n"
    "             9 FOR INCOME STATEMENT AND BALANCE SHEET\n"
    "            10 TO EXIT\n"
    "? ";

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
  EXPECT_NE(run.transcriptText().find("<clear>\n" + std::string(kMenu) + "10\n"), std::string::npos)
      << run.transcriptText();
  const auto& menu = run.screens[run.screens.size() - 3];  // before "10" was typed
  EXPECT_EQ(menu[0], padded("MENU:        1 TO INPUT DATA"));
  EXPECT_EQ(menu[9], padded("            10 TO EXIT"));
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
                           "\nSOMETHING WRONG WITH ENTRY.  TRY AGAIN\n" + std::string(kMenu);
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
  EXPECT_EQ(run.outcome.exitStatus, kBreakStatus);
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
  LedgerLock first(LockMode::kExclusive, systemFileSeam());
  ASSERT_EQ(first.acquire(fileNamesOf(folder.base())), LedgerLock::Result::kHeld);
  EXPECT_TRUE(ledgerInUse(folder.file("L"), systemFileSeam()));

  ProgramRun run = runProgramWith(startUpKeys(folder.base()) + "10\n");
  EXPECT_EQ(run.outcome.exitStatus, kLedgerRefusedStatus);
  EXPECT_NE(run.transcriptText().find("THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER"),
            std::string::npos);
  for (const char* name : {"L", "LA", "LN"}) EXPECT_EQ(folder.read(name), "") << name;
}

// Keys from a script; at each wait, whether another program would find the
// ledger in use.
class LockProbingBackEnd : public ScriptedBackEnd {
 public:
  LockProbingBackEnd(std::string_view keys, std::string journalPath)
      : ScriptedBackEnd(typed(keys)), journalPath_(std::move(journalPath)) {}
  Key waitForKey(const Console& console) override {
    inUseAtEachWait.push_back(ledgerInUse(journalPath_, systemFileSeam()));
    return ScriptedBackEnd::waitForKey(console);
  }
  std::vector<bool> inUseAtEachWait;

 private:
  std::string journalPath_;
};

TEST(LedgerLock, TheLockIsHeldWhileTheProgramWaitsAndFreedAtTheEnd) {
  LedgerFolder folder;
  const std::string startUp = startUpKeys(folder.base());
  // After the start-up: the menu, a report that closes the files and opens
  // them again, the menu again, and the end.
  LockProbingBackEnd backEnd(startUp + "4\nN\n\n10\n", folder.file("L"));
  MemoryPrinterPort printer;
  Console console(backEnd, printer);
  RecordFiles files(systemFileSeam());
  EXPECT_EQ(runProgram(console, files).exitStatus, 0);
  EXPECT_EQ(backEnd.keysLeft(), 0u);
  const std::vector<bool>& inUse = backEnd.inUseAtEachWait;
  ASSERT_EQ(inUse.size(), startUp.size() + 8);
  EXPECT_FALSE(inUse.front()) << "the title screen comes before the ledger is opened";
  // One wait for each key typed after the start-up.
  EXPECT_EQ(
      std::vector<bool>(inUse.begin() + static_cast<std::ptrdiff_t>(startUp.size()), inUse.end()),
      std::vector<bool>(8, true));
  EXPECT_FALSE(ledgerInUse(folder.file("L"), systemFileSeam()));
}

}  // namespace
}  // namespace brambledge::testing
