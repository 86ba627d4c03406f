// A fault at any system call brambledge-report makes: the command stops
// with its one error (CommandError: a failed read of the books is one too),
// or goes on where it can live with the fault; either way
// the folder holds no temporary file and no part of a report, and the books
// are as they were.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "common/command_error.h"
#include "report/report_runs.h"
#include "report_command.h"
#include "support/faulty_file_seam.h"

namespace brambledge::testing {
namespace {

TEST(ReportFaults, AFaultAtAnyCallLeavesNoOutputOrAWholeOne) {
  LedgerFolder folder;
  writeSample(folder);
  ReportOptions options;
  options.kind = ReportKind::kIncome;
  options.periods = PeriodKind::kMonth;
  options.format = ReportFormat::kHtml;
  options.baseNames = {folder.base("DEMO")};
  options.output = folder.file("page.html");

  FaultyFileSeam clean;
  runReport(options, clean);
  const std::string whole = folder.read("page.html");
  ASSERT_FALSE(whole.empty());
  std::filesystem::remove(folder.file("page.html"));
  const auto before = folder.allEntries();

  int faults = 0;
  for (std::size_t kind = 0; kind < kSeamCallKinds; ++kind) {
    const SeamCall call = static_cast<SeamCall>(kind);
    for (int nth = 1; nth <= clean.callCount(call); ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(kind) + ", call " + std::to_string(nth));
      ++faults;
      FaultyFileSeam seam;
      seam.failNthCall(call, nth, EIO);
      bool failed = false;
      try {
        runReport(options, seam);
      } catch (const CommandError& error) {
        // One line, as every command fails.
        EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
        failed = true;
      }
      // A fault after the output is named (syncing its folder) is reported,
      // and leaves the whole output.
      const bool written = folder.exists("page.html");
      EXPECT_TRUE(failed || written);
      if (written) {
        EXPECT_EQ(folder.read("page.html"), whole);
        std::filesystem::remove(folder.file("page.html"));
      }
      // Nothing else: no temporary file, the books as they were.
      const auto after = folder.allEntries();
      std::string changed;
      for (const auto& [name, bytes] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != bytes) changed += " " + name;
      }
      for (const auto& [name, bytes] : before) {
        if (!after.count(name)) changed += " -" + name;
      }
      EXPECT_EQ(changed, "");
    }
  }
  // The run reads three files under their locks and writes through a
  // synced temporary file: many calls, each tried.
  EXPECT_GT(faults, 20);
}

}  // namespace
}  // namespace brambledge::testing
