// Two programs started at one moment on one ledger, new or existing, many
// times: exactly one gets the ledger, the other refuses and writes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "robustness/ledger_fixture.h"
#include "robustness/program_process.h"
#include "services/exit_statuses.h"

namespace brambledge::testing {
namespace {

const std::string kMenuPrompt = "            10 TO EXIT\n? ";
const std::string kInUse = "THIS LEDGER IS IN USE BY ANOTHER PROGRAM.  TRY AGAIN LATER";
const std::string kTransaction = "1\n02/02/83\nSUPPLIES\n40.25\n10\n20\nY\nE\n10\n";

int trialCount() {
  const char* text = std::getenv("BRAMBLEDGE_RACE_TRIALS");
  return text == nullptr ? 20 : std::max(1, std::atoi(text));
}

// Waits until the program shows the menu or refuses the ledger; true for
// the menu.
bool reachesMenu(ProgramProcess& program) {
  for (int wait = 0; wait < 1000; ++wait) {
    const std::string& output = program.output();
    if (output.find(kMenuPrompt) != std::string::npos) return true;
    if (output.find(kInUse) != std::string::npos) return false;
    program.waitFor(kMenuPrompt, std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "neither the menu nor the refusal came:\n" << program.output();
  return false;
}

TEST(TwoPrograms, StartedTogetherExactlyOneGetsTheLedger) {
  const int trials = trialCount();
  for (int trial = 1; trial <= trials; ++trial) {
    const bool newLedger = trial % 2 == 1;
    const std::string label =
        "trial " + std::to_string(trial) + (newLedger ? ", a new ledger" : ", an existing ledger");
    LedgerFolder folder;
    if (!newLedger) writeSmallLedger(folder);

    // Both wait on the gate; a byte for each lets them go at one moment.
    int gate[2];
    ASSERT_EQ(::pipe2(gate, O_CLOEXEC), 0);
    auto first = std::make_unique<ProgramProcess>(folder.path(), gate[0]);
    auto second = std::make_unique<ProgramProcess>(folder.path(), gate[0]);
    ::close(gate[0]);
    first->type(startUpKeys(folder.base()));
    second->type(startUpKeys(folder.base()));
    ASSERT_EQ(::write(gate[1], "GO", 2), 2);
    ::close(gate[1]);

    // Neither input ends, so the one that gets the ledger holds it at the
    // menu while the other tries.
    const bool firstHasIt = reachesMenu(*first);
    const bool secondHasIt = reachesMenu(*second);
    ASSERT_NE(firstHasIt, secondHasIt) << label << "\n"
                                       << first->output() << "\n---\n"
                                       << second->output();
    ProgramProcess& winner = firstHasIt ? *first : *second;
    ProgramProcess& refused = firstHasIt ? *second : *first;
    EXPECT_EQ(refused.exitStatus(), kLedgerRefusedStatus) << label;

    // Both are asked to enter a transaction; only the winner still reads.
    refused.type(kTransaction);
    winner.type(kTransaction);
    winner.closeInput();
    EXPECT_EQ(winner.exitStatus(), 0) << label << "\n" << winner.output();

    const std::string added = journalRecord("02/02/83", "SUPPLIES", "40.25", "10", "20");
    if (newLedger) {
      std::string company(40, '\0');
      company += " 1  ";
      company.resize(128, '\0');
      EXPECT_EQ(folder.read("L"), added) << label;
      EXPECT_EQ(folder.read("LA"), "") << label;
      EXPECT_EQ(folder.read("LN"), company) << label;
    } else {
      EXPECT_EQ(folder.read("L"), smallJournal() + added) << label;
      EXPECT_EQ(folder.read("LA"), smallChart()) << label;
      EXPECT_EQ(folder.read("LN"), companyRecord("ACME SUPPLY", " 4")) << label;
    }
  }
  std::printf("two programs started together: %d times\n", trials);
}

}  // namespace
}  // namespace brambledge::testing
