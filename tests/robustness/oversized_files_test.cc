// Ledger files grown far beyond the records the program can address (a
// damaged disk, a stray write at a huge offset): the program reads no more
// of them than those records, whatever their length.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "robustness/ledger_fixture.h"
#include "robustness/program_process.h"

namespace brambledge::testing {
namespace {

constexpr off_t kOneGigabyte = off_t{1} << 30;
// Records 1 to 32767 of all three files are 12 MB; the program itself and the
// sanitizers' own needs stay well inside this. Reading the files whole would
// take three times 1 GB.
constexpr long kPeakMemoryBoundKilobytes = 256 * 1024;

TEST(OversizedFiles, ASparseGigabyteLedgerOpensWithinTheMemoryOfItsAddressableRecords) {
  LedgerFolder folder;
  writeSmallLedger(folder);
  for (const char* name : {"L", "LA", "LN"}) {
    ASSERT_EQ(::truncate(folder.file(name).c_str(), kOneGigabyte), 0) << name;
  }

  ProgramProcess program(folder.path());
  program.type(startUpKeys(folder.base()) + "7\nN\n\n10\n");
  EXPECT_EQ(program.exitStatus(), 0) << program.output();
  // The chart listing shows the accounts from the files' first records.
  EXPECT_NE(program.output().find("SALES"), std::string::npos) << program.output();

  rusage usage{};
  ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &usage), 0);
  EXPECT_LT(usage.ru_maxrss, kPeakMemoryBoundKilobytes);
}

}  // namespace
}  // namespace brambledge::testing
