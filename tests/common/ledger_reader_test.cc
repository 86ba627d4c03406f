// A stored ledger read for export: the records beyond what the program
// reads are counted as it counts them, and a lock that cannot be had is a
// refusal before anything is read.
#include "common/ledger_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "common/command_error.h"
#include "support/faulty_file_seam.h"
#include "support/program_driver.h"

namespace brambledge {
namespace {

using testing::accountRecord;
using testing::companyRecord;
using testing::journalRecord;

// Small ledgers are written to a temporary folder as three files, L, LA and LN, and read by
// readStoredLedger. The first test uses the real file calls and compares what was read and what
// was counted as left out. The second passes a FaultyFileSeam that fails one chosen call, and
// expects a CommandError before the first read. Both look at the files afterwards, since an export
// must not change the books.
std::string repeated(const std::string& record, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += record;
  return bytes;
}

TEST(LedgerReader, RecordsLeftOutAreCountedAsTheProgramReadsThem) {
  const std::string entry = journalRecord("01/05/83", "ENTRY", "1", "10", "10");
  const std::string account = accountRecord("10", "CASH", "A");
  // Forty bytes are less than one record, so this tail is always an incomplete one.
  const std::string cutShort(40, 'X');
  struct Case {
    const char* label;
    std::string journal, chart;
    // With 1001 entries and a tail, the journal leaves out 1, because the tail is no transaction.
    // With 101 accounts and a tail, the chart leaves out 2, because there the tail counts as an
    // account.
    int journalLeftOut, chartLeftOut;
    std::size_t transactions, accounts;
  };
  // A journal record cut short is no transaction; a chart record cut short
  // is an account, read with its missing bytes zero.
  const Case cases[] = {
      {"at the limits", repeated(entry, 1000), repeated(account, 100), 0, 0, 1000, 100},
      {"cut short after the limits", repeated(entry, 1000) + cutShort,
       repeated(account, 100) + cutShort, 0, 1, 1000, 100},
      {"one whole record and one cut short beyond", repeated(entry, 1001) + cutShort,
       repeated(account, 101) + cutShort, 1, 2, 1000, 100},
      {"cut short within the limits", repeated(entry, 3) + cutShort,
       repeated(account, 3) + cutShort, 0, 0, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    testing::LedgerFolder folder;
    folder.write("L", c.journal);
    folder.write("LA", c.chart);
    folder.write("LN", companyRecord("BRAMBLE TEA ROOMS", " 3"));
    const StoredLedger ledger = readStoredLedger(folder.base(), systemFileSeam());
    EXPECT_EQ(ledger.journalRecordsLeftOut, c.journalLeftOut);
    EXPECT_EQ(ledger.chartRecordsLeftOut, c.chartLeftOut);
    EXPECT_EQ(ledger.journal.size(), c.transactions);
    EXPECT_EQ(ledger.chart.size(), c.accounts);
    EXPECT_EQ(folder.read("L"), c.journal);
  }
}

TEST(LedgerReader, EveryCallOfTheLockFailedInTurnIsARefusalThatChangesNothing) {
  const struct {
    const char* label;
    SeamCall call;
    // The error number decides between two refusals of flock: EWOULDBLOCK means that another
    // process holds the ledger, while ENOLCK means that no lock could be had at all. A failed
    // fstat is told as a failed opening.
    int osError;
    std::string says;  // the start of the refusal
  } faults[] = {
      {"an opening denied", SeamCall::kOpen, EACCES, "cannot open \""},
      {"a file cannot be examined", SeamCall::kFstat, EIO, "cannot open \""},
      {"the program has the ledger", SeamCall::kFlock, EWOULDBLOCK, "the ledger \""},
      {"no lock to be had", SeamCall::kFlock, ENOLCK, "cannot lock \""},
  };
  for (const auto& fault : faults) {
    // The ledger has three files, and the lock makes each of these calls once per file, so the
    // fault falls on each file in turn.
    for (int nth = 1; nth <= 3; ++nth) {
      SCOPED_TRACE(std::string(fault.label) + ", file " + std::to_string(nth));
      testing::LedgerFolder folder;
      folder.write("L", journalRecord("01/05/83", "ENTRY", "1", "10", "10"));
      folder.write("LA", accountRecord("10", "CASH", "A"));
      folder.write("LN", companyRecord("BRAMBLE TEA ROOMS", " 1"));
      const auto before = folder.allFiles();
      // A new seam for each round starts its call counts at zero, which both the nth failure and
      // the pread check below depend on.
      FaultyFileSeam seam;
      seam.failNthCall(fault.call, nth, fault.osError);
      try {
        readStoredLedger(folder.base(), seam);
        // ADD_FAILURE does not leave the test, so the checks after the catch still run.
        ADD_FAILURE() << "read";
      } catch (const CommandError& refused) {
        EXPECT_EQ(std::string(refused.what()).substr(0, fault.says.size()), fault.says)
            << refused.what();
      }
      // Even when the third file is the one that fails, nothing has been read from the first two:
      // all locks come before any reading.
      EXPECT_EQ(seam.callCount(SeamCall::kPread), 0);
      EXPECT_EQ(folder.allFiles(), before);
    }
  }
}

}  // namespace
}  // namespace brambledge
