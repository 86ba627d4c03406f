// brambledge-check under a failing system call: every call of every kind it
// makes, failed in turn, gives either the findings of a clean run or a
// ledger not checked, never anything else; and no call of any run writes.
#include <gtest/gtest.h>

#include <cerrno>
#include <exception>
#include <ostream>
#include <string>
#include <vector>

#include "check/planted_ledger.h"
#include "finding.h"
#include "ledger_check.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge {

void PrintTo(const Finding& finding, std::ostream* out) {
  *out << finding.where << ": " << finding.what << (finding.note ? " (a note)" : "");
}

namespace testing {
namespace {

constexpr SeamCall kWritingCalls[] = {
    SeamCall::kPwrite,          SeamCall::kWrite,          SeamCall::kFdatasync,
    SeamCall::kRenameNoReplace, SeamCall::kUnlink,         SeamCall::kFsync,
    SeamCall::kFtruncate,       SeamCall::kFchmod,         SeamCall::kFchown,
    SeamCall::kMakeTemporary,   SeamCall::kRenameReplacing};

TEST(CheckFaults, EveryFailedCallGivesTheCleanFindingsOrALedgerNotChecked) {
  LedgerFolder folder;
  writePlantedLedger(folder);
  const std::string base = folder.file("BAD");
  const auto before = folder.allEntries();

  FaultyFileSeam clean;
  const std::vector<Finding> expected = checkLedger(base, clean);
  ASSERT_GT(expected.size(), 10u);
  for (const SeamCall kind : kWritingCalls) EXPECT_EQ(clean.callCount(kind), 0);

  int failedRuns = 0;
  for (std::size_t k = 0; k < kSeamCallKinds; ++k) {
    const auto kind = static_cast<SeamCall>(k);
    for (int nth = 1; nth <= clean.callCount(kind); ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(k) + ", call " + std::to_string(nth));
      FaultyFileSeam seam;
      seam.failNthCall(kind, nth, EIO);
      try {
        // A failed close or a lock's release may pass unseen: then the
        // findings are the clean run's.
        EXPECT_EQ(checkLedger(base, seam), expected);
      } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()), "");
        ++failedRuns;
      }
      EXPECT_EQ(folder.allEntries(), before);
    }
  }
  EXPECT_GT(failedRuns, 0);
}

}  // namespace
}  // namespace testing
}  // namespace brambledge
