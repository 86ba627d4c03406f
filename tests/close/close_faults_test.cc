// A failure at each call that makes the new ledger, through the program's
// file seam: the close fails, no file of the new ledger is left, and the old
// one is as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "close/demo_ledger.h"
#include "close_command.h"
#include "common/command_error.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

TEST(CloseFaults, AFailureAtAnyWriteLeavesNoNewLedgerAndTheOldOneAsItWas) {
  LedgerFolder folder;
  ASSERT_NO_FATAL_FAILURE(writeDemo(folder));
  const auto demo = folder.allFiles();

  CloseOptions options;
  options.oldBase = folder.base("DEMO");
  options.newBase = folder.base("NEXT");
  options.retained = "30";

  const struct {
    const char* label;
    SeamCall call;
    int osError;
  } faults[] = {
      {"making a file", SeamCall::kOpen, EACCES},
      {"looking at a file made", SeamCall::kFstat, EIO},
      {"setting a file's flags", SeamCall::kFcntl, EIO},
      {"writing a record", SeamCall::kPwrite, ENOSPC},
      {"syncing a record or the folder", SeamCall::kFdatasync, EIO},
      {"naming a file", SeamCall::kRenameNoReplace, EEXIST},
      {"naming a file", SeamCall::kRenameNoReplace, EIO},
  };
  for (const auto& fault : faults) {
    int failures = 0;
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE(std::string(fault.label) + ", call " + std::to_string(nth));
      FaultyFileSeam seam;
      seam.failNthCall(fault.call, nth, fault.osError);
      std::vector<std::string> uncarried;
      try {
        closeLedger(options, seam, uncarried);
      } catch (const CommandError& error) {
        ++failures;
        EXPECT_EQ(folder.allFiles(), demo) << error.what();
        continue;
      }
      // The fault came after the last such call: the ledger is whole.
      EXPECT_EQ(seam.callCount(fault.call), nth - 1);
      EXPECT_EQ(folder.read("NEXTA"), demo.at("DEMOA"));
      EXPECT_EQ(folder.read("NEXT").size(), 9u * 128);
      for (const char* name : {"NEXT", "NEXTA", "NEXTN", "NEXT.history.txt"})
        std::filesystem::remove(folder.file(name));
      EXPECT_EQ(folder.allFiles(), demo);
      break;
    }
    EXPECT_GT(failures, 0) << fault.label;
  }
}

}  // namespace
}  // namespace brambledge::testing
