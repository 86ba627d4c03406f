// brambledge-export under a failure at every call it makes through the
// file seam, one at a time: the books are never changed, and the output is
// the clean run's or not there, with no temporary file left beside it.
#include <gtest/gtest.h>

#include "common/command_error.h"
#include "export_command.h"
#include "services/fatal.h"
#include "support/every_failed_call.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

TEST(ExportFaults, AFailureAtAnyCallLeavesTheBooksAndWritesAllOrNothing) {
  LedgerFolder folder;
  folder.write("L", journalRecord("01/03/83", "OPENING CASH", "100.00", "10", "30") +
                        journalRecord("01/04/83", "RENT", "25.50", "50", "10"));
  folder.write("LA", accountRecord("10", "CASH", "A") + accountRecord("30", "CAPITAL", "C") +
                         accountRecord("50", "RENT", "E"));
  folder.write("LN", companyRecord("ACME", "  2"));
  const auto books = folder.allFiles();

  ExportOptions options;
  options.baseName = folder.base();
  options.output = folder.file("books.ledger");
  std::string cleanOutput;
  int failed = 0;
  runWithEveryCallFailed([&](FaultyFileSeam& seam, const FailedCall* failure) {
    try {
      exportLedger(options, seam);
    } catch (const CommandError&) {
      ++failed;
    } catch (const ProgramStop&) {
      ++failed;
    }
    auto files = folder.allFiles();
    if (failure == nullptr) cleanOutput = files["books.ledger"];
    if (files.contains("books.ledger")) {
      EXPECT_EQ(files["books.ledger"], cleanOutput);
      files.erase("books.ledger");
    }
    EXPECT_EQ(files, books);  // no temporary file either
  });
  EXPECT_FALSE(cleanOutput.empty());
  EXPECT_GT(failed, 0);
}

}  // namespace
}  // namespace brambledge::testing
