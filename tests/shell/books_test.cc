// The amounts read with the books against the text-to-number rule read
// afresh: the fast path and the general one give one value, or one stop.
#include "shell/books.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/numbers.h"
#include "shell/ledger_layout.h"
#include "support/fatal_error_of.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

// Writes one journal record for each amount, so that one index serves both the list and the books.
// Every amount is then read three ways: by the general rule, from the books as read, and from a
// copy without the values read in advance.
TEST(Books, AmountsReadWithTheBooksAreTheTextsValues) {
  const std::vector<std::string> amounts = {
      "125.50", "  -20", "1E3",   "&H10",  "ABC",  "",   std::string(10, '\0'),
      "1D40",   "-1E39", "9E-50", "12 34", ".005", "1%", "99999999.9",
  };
  LedgerFolder folder;
  std::string journal;
  for (const std::string& amount : amounts) {
    journal += journalRecord("01/01/83", "ENTRY", amount, "10", "20");
  }
  folder.write("L", journal);
  folder.write("LA", accountRecord("10", "CASH", "A"));
  folder.write("LN", companyRecord("ACME", " 1"));

  RecordFiles files(systemFileSeam());
  openLedgerFiles(files, fileNamesOf(folder.base()));
  Books books;
  readBooks(files, bindJournalRecord(files), bindAccountRecord(files), bindCompanyRecord(files),
            books);
  files.closeAll();
  // The copy keeps the journal's texts but loses the values stored with them, so amountOf has to
  // work from the text.
  Books byHand = books;
  byHand.amountValues.clear();
  byHand.amountsUnread = false;
  ASSERT_EQ(books.journal.size(), amounts.size());
  for (std::size_t index = 0; index < amounts.size(); ++index) {
    const std::string& text = books.journal[index].amount;
    double general = 0;
    // Where the text causes a fatal stop, the assignment never happens and the value stays 0. The
    // same holds for the fast reading below, so comparing the values is right for stopped readings
    // too.
    const int generalError = fatalErrorOf([&] { general = textToNumber(text); });
    for (const Books* read : {&books, &byHand}) {
      double fast = 0;
      EXPECT_EQ(fatalErrorOf([&] { fast = amountOf(*read, index); }), generalError) << text;
      EXPECT_EQ(fast, general) << text;
    }
  }
}

struct BufferState {
  std::string buffer;
  bool atEnd;
  bool operator==(const BufferState&) const = default;
};

// Each file's buffer and end-of-file flag after the ledger is opened and
// its books read (or, when `again`, read once and then reread unchanged).
std::vector<BufferState> buffersAfterReading(const LedgerFolder& folder, bool again) {
  RecordFiles files(systemFileSeam());
  openLedgerFiles(files, fileNamesOf(folder.base()));
  Books books;
  readBooks(files, bindJournalRecord(files), bindAccountRecord(files), bindCompanyRecord(files),
            books);
  if (again) {
    // Closing and opening again gives the reread files that were just opened, as the plain reading
    // has, so the buffers cannot simply be left over from the first pass.
    files.closeAll();
    openLedgerFiles(files, fileNamesOf(folder.base()));
    rereadUnchangedBooks(files, books);
  }
  std::vector<BufferState> states;
  for (int file : {kJournalFile, kChartFile, kCompanyFile}) {
    // Copied while the files are open, because the states are returned after `files` is gone.
    states.push_back({std::string(files.recordBuffer(file)), files.atEndOfFile(file)});
  }
  return states;
}

TEST(Books, RereadingUnchangedBooksLeavesTheBuffersAsReadingDoes) {
  std::string chart;
  // Accounts 0 to 100 make 101 records of 128 bytes. The last case keeps the first 12800 bytes,
  // exactly 100 records, so the two cases stand on either side of that limit.
  for (int i = 0; i < 101; ++i) chart += accountRecord(std::to_string(i), "ACCOUNT", "A");
  const std::string twoEntries = journalRecord("01/01/83", "ONE", "1", "10", "20") +
                                 journalRecord("01/02/83", "TWO", "2", "20", "10");
  // In the cut-short case 8 bytes follow the journal's two whole records and 2 bytes follow the
  // chart's one, so each file ends inside a record.
  const struct {
    const char* label;
    std::string journal, chart;
  } ledgers[] = {
      {"empty", "", ""},
      {"two entries, one account", twoEntries, accountRecord("10", "CASH", "A")},
      {"a record cut short in each", twoEntries + "01/03/83",
       accountRecord("10", "CASH", "A") + "20"},
      {"a chart of 100 and one more", twoEntries, chart},
      {"a chart of exactly 100", twoEntries, chart.substr(0, 100 * 128)},
  };
  for (const auto& ledger : ledgers) {
    LedgerFolder folder;
    folder.write("L", ledger.journal);
    folder.write("LA", ledger.chart);
    folder.write("LN", companyRecord("ACME", " 2"));
    EXPECT_EQ(buffersAfterReading(folder, true), buffersAfterReading(folder, false))
        << ledger.label;
  }
}

}  // namespace
}  // namespace brambledge::testing
