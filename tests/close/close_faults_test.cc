// A failure at each call that makes the new ledger, through the program's
// file seam: the close fails, no file of the new ledger is left, and the old
// one is as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "close_command.h"
#include "close_error.h"
#include "sample_source.h"
#include "sample_writer.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

std::map<std::string, std::string> folderFiles(const LedgerFolder& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    files[name] = folder.read(name);
  }
  return files;
}

TEST(CloseFaults, AFailureAtAnyWriteLeavesNoNewLedgerAndTheOldOneAsItWas) {
  LedgerFolder folder;
  std::ifstream in(DEMO_LEDGER_SOURCE, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(sample::writeSampleLedger(sample::readSampleSource(text).ledger, folder.base("DEMO")),
            std::nullopt);
  const auto demo = folderFiles(folder);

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
      } catch (const CloseError& error) {
        ++failures;
        EXPECT_EQ(folderFiles(folder), demo) << error.what();
        continue;
      }
      // The fault came after the last such call: the ledger is whole.
      EXPECT_EQ(seam.callCount(fault.call), nth - 1);
      EXPECT_EQ(folder.read("NEXTA"), demo.at("DEMOA"));
      EXPECT_EQ(folder.read("NEXT").size(), 9u * 128);
      for (const char* name : {"NEXT", "NEXTA", "NEXTN"})
        std::filesystem::remove(folder.file(name));
      EXPECT_EQ(folderFiles(folder), demo);
      break;
    }
    EXPECT_GT(failures, 0) << fault.label;
  }
}

}  // namespace
}  // namespace brambledge::testing
