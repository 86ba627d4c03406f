// A failure at every call the close makes through the program's file seam,
// one at a time: the close fails, no file of the new ledger is left and the
// old one is as it was; or the failure passed unseen (a close of a file
// already synced) and the new ledger is whole.
#include <gtest/gtest.h>

#include <filesystem>

#include "close/demo_ledger.h"
#include "close_command.h"
#include "common/command_error.h"
#include "support/every_failed_call.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

TEST(CloseFaults, AFailureAtAnyCallLeavesNoNewLedgerAndTheOldOneAsItWas) {
  LedgerFolder folder;
  ASSERT_NO_FATAL_FAILURE(writeDemo(folder));
  const auto demo = folder.allFiles();

  CloseOptions options;
  options.oldBase = folder.base("DEMO");
  options.newBase = folder.base("NEXT");
  options.retained = "30";

  int refused = 0;
  const int runs = runWithEveryCallFailed([&](FaultyFileSeam& seam, const FailedCall* failed) {
    std::vector<std::string> uncarried;
    try {
      closeLedger(options, seam, uncarried);
    } catch (const CommandError& error) {
      ASSERT_NE(failed, nullptr) << error.what();
      ++refused;
      EXPECT_EQ(folder.allFiles(), demo) << error.what();
      return;
    }
    EXPECT_EQ(folder.read("NEXTA"), demo.at("DEMOA"));
    EXPECT_EQ(folder.read("NEXT").size(), 9u * 128);
    EXPECT_TRUE(folder.exists("NEXT.history.txt"));
    for (const char* name : {"NEXT", "NEXTA", "NEXTN", "NEXT.history.txt"}) {
      std::filesystem::remove(folder.file(name));
    }
    EXPECT_EQ(folder.allFiles(), demo);
  });
  EXPECT_GT(refused, runs / 2);
}

}  // namespace
}  // namespace brambledge::testing
