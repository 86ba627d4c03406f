// A close killed while it writes the new ledger, and the folders such a
// kill leaves: the program, or the next close or sample, finishes it or
// removes it, and never opens a half-made ledger as new.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "close/demo_ledger.h"
#include "close_command.h"
#include "robustness/program_process.h"
#include "services/exit_statuses.h"
#include "support/faulty_file_seam.h"
#include "support/killed_run.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {
namespace {

constexpr char kRemoved[] =
    "A STOPPED RUN'S FILES ARE REMOVED: RUN THE COMMAND THAT WROTE THIS LEDGER AGAIN";
constexpr char kJournalMissing[] =
    "THE JOURNAL OF THIS LEDGER IS MISSING.  RESTORE IT FROM A BACKUP";
constexpr char kInUse[] = "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER";

CommandResult runClose(const LedgerFolder& folder) {
  return runCommand(
      {BRAMBLEDGE_CLOSE_PROGRAM, "-r", "30", folder.base("DEMO"), folder.base("NEXT")});
}

CommandResult runSample(const LedgerFolder& folder) {
  return runCommand({BRAMBLEDGE_SAMPLE_PROGRAM, folder.base("NEXT")});
}

struct ProgramEnd {
  int status;
  std::string output;
};

// The program, piped, started on NEXT and left at once.
ProgramEnd runProgramOnNext(const LedgerFolder& folder) {
  ProgramProcess program(folder.path());
  program.type(startUpKeys(folder.base("NEXT")) + "10\n");
  program.closeInput();
  const int status = program.exitStatus();
  return {status, program.output()};
}

// The new ledger a close that nothing stopped writes, by file name.
std::map<std::string, std::string> wholeClose() {
  LedgerFolder folder;
  writeDemo(folder);
  EXPECT_EQ(runClose(folder).status, 0);
  return {{"NEXT", folder.read("NEXT")},
          {"NEXTA", folder.read("NEXTA")},
          {"NEXTN", folder.read("NEXTN")}};
}

// The close run in a child that a kill -9 stops at the nth call of `call`.
void closeKilledAt(const LedgerFolder& folder, SeamCall call, int nth) {
  runKilledAt(call, nth, [&](FaultyFileSeam& seam) {
    CloseOptions options;
    options.oldBase = folder.base("DEMO");
    options.newBase = folder.base("NEXT");
    options.retained = "30";
    std::vector<std::string> uncarried;
    closeLedger(options, seam, uncarried);
  });
}

bool anyTemporaryFile(const LedgerFolder& folder) {
  for (const auto& [file, bytes] : folder.allFiles()) {
    if (file.find('~') != std::string::npos) return true;
  }
  return false;
}

TEST(UnfinishedLedger, AKillAtAnyStepIsMendedByTheProgramOrTheNextClose) {
  const auto whole = wholeClose();
  const struct {
    const char* label;
    SeamCall call;
    int nth;
    const char* mended;  // how the next close's line on standard error starts
  } kills[] = {
      {"writing the files", SeamCall::kPwrite, 3, "brambledge-close: removed "},
      {"syncing the files", SeamCall::kFdatasync, 2, "brambledge-close: removed "},
      {"before the first name", SeamCall::kRenameNoReplace, 1, "brambledge-close: removed "},
      {"after the chart's name", SeamCall::kRenameNoReplace, 2,
       "brambledge-close: finished the ledger "},
      {"after the company file's name", SeamCall::kRenameNoReplace, 3,
       "brambledge-close: finished the ledger "},
      {"after the history's name", SeamCall::kRenameNoReplace, 4,
       "brambledge-close: finished the ledger "},
  };
  for (const auto& kill : kills) {
    SCOPED_TRACE(kill.label);
    const bool finished = std::string(kill.mended).ends_with("finished the ledger ");
    auto expected = whole;
    // The new ledger's history, whether written again or finished, holds
    // the start and an entry for each of its records.
    const std::size_t records =
        (whole.at("NEXT").size() + whole.at("NEXTA").size() + whole.at("NEXTN").size()) / 128;
    const auto expectWhole = [&](const LedgerFolder& folder,
                                 const std::map<std::string, std::string>& demo) {
      auto files = folder.allFiles();
      EXPECT_EQ(files["NEXT.history.txt"].size(), (records + 1) * 704);
      files.erase("NEXT.history.txt");
      auto wholeFolder = demo;
      wholeFolder.insert(whole.begin(), whole.end());
      EXPECT_EQ(files, wholeFolder);
    };

    LedgerFolder programFolder;
    writeDemo(programFolder);
    const auto demo = programFolder.allFiles();
    closeKilledAt(programFolder, kill.call, kill.nth);
    ASSERT_GT(programFolder.allFiles().size(), demo.size());
    EXPECT_FALSE(programFolder.exists("NEXT"));
    const ProgramEnd program = runProgramOnNext(programFolder);
    EXPECT_FALSE(anyTemporaryFile(programFolder));
    if (finished) {
      EXPECT_EQ(program.status, 0) << program.output;
      expectWhole(programFolder, demo);
    } else {
      EXPECT_EQ(program.status, kLedgerRefusedStatus);
      EXPECT_TRUE(program.output.ends_with(std::string(kRemoved) + "\n")) << program.output;
      EXPECT_EQ(programFolder.allFiles(), demo);
    }

    // A folder of its own, whose DEMO history is dated by its own writing.
    LedgerFolder closeFolder;
    writeDemo(closeFolder);
    const auto closeDemo = closeFolder.allFiles();
    closeKilledAt(closeFolder, kill.call, kill.nth);
    const CommandResult again = runClose(closeFolder);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(again.err.starts_with(kill.mended)) << again.err;
    expectWhole(closeFolder, closeDemo);
  }
}

// A folder as a stopped run, or something else, left it.
struct FolderSetup {
  const char* label;
  std::function<void(const LedgerFolder&)> make;
  bool held;              // a running writer holds the temporary files
  const char* program;    // the program's last line; none when it opens the ledger
  bool commandsWrite;     // close and sample mend and write the ledger
  const char* closeErr;   // else what close says after its name, "%" the folder
  const char* sampleErr;  // and what sample says
};

// The files of a whole ledger NEXT under the temporary base NEXT~ABCDE.
void writeTemporaryFiles(const LedgerFolder& folder) {
  const auto whole = wholeClose();
  for (const auto& [name, bytes] : whole) folder.write("NEXT~ABCDE" + name.substr(4), bytes);
}

TEST(UnfinishedLedger, HalfMadeLedgersAreRefusedOrMendedAndNeverOpenedAsNew) {
  const FolderSetup setups[] = {
      {"a chart and a company file, no journal",
       [](const LedgerFolder& folder) {
         folder.write("NEXTA", accountRecord("10", "CASH", "A"));
         folder.write("NEXTN", companyRecord("KEPT", " 0"));
       },
       false, kJournalMissing, false, "\"%NEXTA\" exists already: a ledger is never written over",
       "%NEXTA exists already: a ledger is never written over"},
      {"temporary files left", writeTemporaryFiles, false, kRemoved, true, nullptr, nullptr},
      {"temporary files beside a chart",
       [](const LedgerFolder& folder) {
         writeTemporaryFiles(folder);
         std::filesystem::rename(folder.file("NEXT~ABCDEA"), folder.file("NEXTA"));
       },
       false, nullptr, true, nullptr, nullptr},
      {"temporary files a running writer holds", writeTemporaryFiles, true, kInUse, false,
       "the ledger \"%NEXT\" is being written by another program: try again later",
       "the ledger \"%NEXT\" is being written by another program: try again later"},
  };
  for (const FolderSetup& setup : setups) {
    for (const bool sample : {false, true}) {
      SCOPED_TRACE(std::string(setup.label) + (sample ? ", sample" : ", close"));
      LedgerFolder folder;
      writeDemo(folder);
      setup.make(folder);
      int held = -1;
      if (setup.held) {
        held = ::open(folder.file("NEXT~ABCDEA").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
      }
      const auto before = folder.allFiles();
      LedgerFolder programFolder;
      for (const auto& [file, bytes] : before) programFolder.write(file, bytes);
      int programHeld = -1;
      if (setup.held) {
        programHeld = ::open(programFolder.file("NEXT~ABCDEA").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(programHeld, LOCK_EX), 0);
      }

      const ProgramEnd program = runProgramOnNext(programFolder);
      if (setup.program == nullptr) {
        EXPECT_EQ(program.status, 0) << program.output;
        EXPECT_TRUE(programFolder.exists("NEXT"));
      } else {
        EXPECT_EQ(program.status, kLedgerRefusedStatus);
        EXPECT_TRUE(program.output.ends_with(std::string(setup.program) + "\n")) << program.output;
      }
      if (setup.held || setup.program == kJournalMissing) {
        EXPECT_EQ(programFolder.allFiles(), before);
      } else {
        EXPECT_FALSE(anyTemporaryFile(programFolder));
      }
      if (programHeld >= 0) ::close(programHeld);

      const CommandResult run = sample ? runSample(folder) : runClose(folder);
      const std::string name = sample ? "brambledge-sample: " : "brambledge-close: ";
      if (setup.commandsWrite) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.starts_with(name + "removed ") ||
                    run.err.starts_with(name + "finished the ledger "))
            << run.err;
        for (const auto& [file, bytes] : folder.allFiles()) {
          EXPECT_EQ(file.find('~'), std::string::npos) << file;
        }
        EXPECT_EQ(runProgramOnNext(folder).status, 0);
      } else {
        std::string err = sample ? setup.sampleErr : setup.closeErr;
        err.replace(err.find('%'), 1, folder.path() + "/");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, name + err + "\n");
        EXPECT_EQ(folder.allFiles(), before);
      }
      if (held >= 0) ::close(held);
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
