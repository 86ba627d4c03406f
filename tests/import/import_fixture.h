// What the tests of brambledge-import share: the command as built, the
// fixtures, ledgers with DEMO's chart, and the program's own listings of a
// ledger.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "close/demo_ledger.h"
#include "services/cp437.h"
#include "support/program_driver.h"
#include "support/tool_runs.h"

namespace brambledge::testing {

inline std::string fixture(const std::string& name) {
  return std::string(IMPORT_FIXTURES) + "/" + name;
}

inline std::string fixtureText(const std::string& name) {
  std::ifstream in(fixture(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline CommandResult runImport(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {BRAMBLEDGE_IMPORT_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command);
}

// The ledger `base` with DEMO's chart and company name and the journal
// `journal` (whole records), its count of transactions as entry stores it.
inline void writeDemoChartLedger(const LedgerFolder& folder, const std::string& base,
                                 const std::string& journal) {
  LedgerFolder demo;
  writeDemo(demo);
  folder.write(base + "A", demo.read("DEMOA"));
  const int count = static_cast<int>(journal.size() / 128);
  folder.write(base + "N", companyRecord("BRAMBLE HILL NURSERY", " " + std::to_string(count)));
  folder.write(base, journal);
}

// The general journal's transaction lines and the accounts summary's
// account lines, as the program shows them, without the blanks at their
// ends.
struct Listings {
  std::vector<std::string> journal, summary;
};

inline Listings listingsOf(const std::string& base) {
  const ProgramRun run = runProgramWith(startUpKeys(base, "04/30/83") + "2\nN\n\n5\nN\n\n10\n");
  EXPECT_EQ(run.outcome.exitStatus, 0) << run.transcriptText();
  Listings listings;
  std::vector<std::string>* into = nullptr;
  for (std::string line : run.transcript) {
    line = cp437ToUtf8(line.substr(0, line.find_last_not_of(' ') + 1));
    if (line.starts_with("NUMBR")) {
      into = &listings.journal;
    } else if (line.starts_with("ACCT")) {
      into = &listings.summary;
    } else if (line.empty() || line.starts_with("PRESS")) {
      into = nullptr;
    } else if (into != nullptr) {
      into->push_back(line);
    }
  }
  return listings;
}

}  // namespace brambledge::testing
