// The amounts read with the books against the text-to-number rule read
// afresh: the fast path and the general one give one value, or one stop.
#include "shell/books.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/numbers.h"
#include "support/fatal_error_of.h"
#include "support/program_driver.h"

namespace brambledge::testing {
namespace {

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

  RecordFiles files;
  openLedgerFiles(files, fileNamesOf(folder.base()));
  Books books;
  readBooks(files, bindJournalRecord(files), bindAccountRecord(files), bindCompanyRecord(files),
            books);
  files.closeAll();
  Books byHand = books;
  byHand.amountValues.clear();
  ASSERT_EQ(books.journal.size(), amounts.size());
  for (std::size_t index = 0; index < amounts.size(); ++index) {
    const std::string& text = books.journal[index].amount;
    double general = 0;
    const int generalError = fatalErrorOf([&] { general = textToNumber(text); });
    for (const Books* read : {&books, &byHand}) {
      double fast = 0;
      EXPECT_EQ(fatalErrorOf([&] { fast = amountOf(*read, index); }), generalError) << text;
      EXPECT_EQ(fast, general) << text;
    }
  }
}

}  // namespace
}  // namespace brambledge::testing
