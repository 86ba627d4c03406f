// The real program keeps what it prints and writes it to the spool in runs:
// whatever was printed before it waits for a key is in the spool file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "robustness/ledger_fixture.h"
#include "robustness/program_process.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

TEST(RealProgramSpool, ThePrintedListingIsInTheSpoolWhileTheProgramWaits) {
  const std::string keys = startUpKeys("L") + "2\nY\n";
  LedgerFolder expectedFolder;
  writeSmallLedger(expectedFolder);
  const std::string printed =
      runProgramWith(startUpKeys(expectedFolder.base()) + "2\nY\n\n10\n").printer;

  LedgerFolder folder;
  writeSmallLedger(folder);
  ProgramProcess program(folder.path());
  program.type(keys);
  // The prompt after the listing's last line; the title screen has one too.
  ASSERT_TRUE(program.waitFor("REFUND", std::chrono::seconds(10))) << program.output();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (program.output().find("PRESS ENTER TO CONTINUE", program.output().find("REFUND")) ==
             std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(folder.read("LPT1.PRN"), printed) << program.output();
  program.type("\n10\n");
  EXPECT_EQ(program.exitStatus(), 0);
  EXPECT_EQ(folder.read("LPT1.PRN"), printed);
}

}  // namespace
}  // namespace brambledge::testing
