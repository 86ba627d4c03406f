// A history entry is dated by the seam's clock, so that a test can say
// when a change was made.
#include <gtest/gtest.h>

#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

TEST(HistoryClock, EntriesTakeTheSeamsTime) {
  LedgerFolder folder;
  FaultyFileSeam seam;
  seam.setClock(457488000);  // 1984-07-01, midnight UTC
  const ProgramRun run =
      runProgramWith(startUpKeys(folder.base()) + "6\nNEW COMPANY\n1\nCASH\nA\nY\nE\n10\n", seam);
  ASSERT_EQ(run.outcome.exitStatus, 0) << run.outcome.lastWords;
  const std::string history = folder.read("L.history.txt");
  ASSERT_FALSE(history.empty());
  std::size_t dated = 0;
  for (std::size_t at = 0; (at = history.find("1984-07-01T00:00:00Z", at)) != std::string::npos;
       ++at) {
    ++dated;
  }
  EXPECT_EQ(dated * 704, history.size()) << history;
}

}  // namespace
}  // namespace brambledge::testing
