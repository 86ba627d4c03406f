// The printer spool full or unusable while a report is printed: the fatal
// stop, the ledger untouched and closed, and the ledger opens again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <regex>
#include <string>

#include "robustness/child_run.h"
#include "robustness/ledger_fixture.h"
#include "robustness/logging_seam.h"
#include "services/spool_printer_port.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// The journal listing with a hard copy.
const std::string kPrintedListing = "2\nY\n\n10\n";

bool isFatalStop(const std::string& lastWords, const std::string& message) {
  return std::regex_match(lastWords,
                          std::regex(message + " at address [0-9A-F]{4}:[0-9A-F]{4}\n\n"));
}

// Prints the listing onto the spool at spoolPath; checks the ledger stays as
// it was, closed, and opens again. Returns the outcome.
ProgramOutcome printOnto(
    const LedgerFolder& folder, const std::string& spoolPath,
    const std::function<bool()>& prepare = [] { return true; }) {
  const LedgerFiles before = writeSmallLedger(folder);
  const ProgramOutcome outcome = outcomeInChild(prepare, [&] {
    LoggingSeam seam;
    SpoolPrinterPort spool(spoolPath);
    ProgramRun run = runProgramWith(startUpKeys(folder.base()) + kPrintedListing, seam, &spool);
    if (seam.openDescriptors() != 0) return ProgramOutcome{-1, "a ledger file was left open"};
    return run.outcome;
  });
  EXPECT_EQ(ledgerOnDisk(folder), before);
  EXPECT_EQ(runProgramWith(startUpKeys(folder.base()) + "10\n").outcome.exitStatus, 0);
  return outcome;
}

TEST(SpoolFaults, AFullDiskIsOutOfPaper) {
  LedgerFolder folder;
  // The spool already holds as much as the file-size limit lets a file
  // hold, so its next line cannot be written: the disk is full for it.
  const std::string spool(4096, 'P');
  folder.write("LPT1.PRN", spool);
  const ProgramOutcome outcome = printOnto(folder, folder.file("LPT1.PRN"), [&] {
    const struct rlimit limit = {spool.size(), RLIM_INFINITY};
    return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  });
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_TRUE(isFatalStop(outcome.lastWords, "Out of Paper")) << outcome.lastWords;
  EXPECT_EQ(folder.read("LPT1.PRN"), spool);
}

TEST(SpoolFaults, ASpoolThatCannotBeWrittenIsDeviceUnavailable) {
  struct Case {
    const char* label;
    std::function<std::string(const LedgerFolder&)> spoolPath;
  } cases[] = {
      {"a folder",
       [](const LedgerFolder& folder) {
         ::mkdir(folder.file("LPT1.PRN").c_str(), 0755);
         return folder.file("LPT1.PRN");
       }},
      {"a FIFO without a reader",
       [](const LedgerFolder& folder) {
         ::mkfifo(folder.file("LPT1.PRN").c_str(), 0644);
         return folder.file("LPT1.PRN");
       }},
      {"a device", [](const LedgerFolder&) { return std::string("/dev/full"); }},
      {"in a missing folder",
       [](const LedgerFolder& folder) { return folder.file("gone/LPT1.PRN"); }},
  };
  for (const Case& c : cases) {
    LedgerFolder folder;
    const ProgramOutcome outcome = printOnto(folder, c.spoolPath(folder));
    EXPECT_EQ(outcome.exitStatus, 1) << c.label;
    EXPECT_TRUE(isFatalStop(outcome.lastWords, "Device Unavailable"))
        << c.label << ": " << outcome.lastWords;
  }
}

}  // namespace
}  // namespace brambledge::testing
