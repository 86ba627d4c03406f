// The balance sheet out of balance, explained by each kind of side the
// sheet leaves out or counts twice; balanced books have no finding.
#include "balance_finding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brambledge {
namespace {

// Builds small ledgers in memory and checks what balanceFinding says of them. The tests go from
// books that balance, through one odd transaction at a time set after a sound one, to the whole
// wording of a finding with its figures. ledgerOf fills in the chart and the journal alone, so no
// test here rests on a company record or on file sizes.
StoredLedger ledgerOf(std::vector<ChartAccount> chart, std::vector<JournalTransaction> journal) {
  StoredLedger ledger;
  ledger.chart = std::move(chart);
  ledger.journal = std::move(journal);
  return ledger;
}

// CASH is stored padded, "1 ", while the postings say "1": the sides must be matched by account
// number, not by text.
const std::vector<ChartAccount> kChart = {
    {"1 ", "CASH", "A"}, {"30", "CAPITAL", "C"}, {"40", "SALES", "R"}, {"50", "RENT", "E"}};

JournalTransaction posting(const char* amount, const char* debit, const char* credit) {
  return {"01/03/83", "X", amount, debit, credit};
}

TEST(BalanceFinding, BalancedBooksHaveNone) {
  EXPECT_FALSE(
      balanceFinding(ledgerOf(kChart, {posting("1000.00", "1", "30"), posting("12.25", "50", "1"),
                                       posting("99.99", "1", "40")})));
  // Both sides outside the sheet leave it balanced.
  EXPECT_FALSE(balanceFinding(ledgerOf(kChart, {posting("5.00", "8", "9")})));
}

TEST(BalanceFinding, EachSideTheSheetMissesIsNamed) {
  std::vector<ChartAccount> odd = kChart;
  // The second account 40 makes the sheet count a posting to it twice: 2.00 from 1 to 40 adds 2.00
  // to the assets but 4.00 to the other side.
  odd.push_back({"60", "MISC", "x"});
  odd.push_back({"40", "SALES AGAIN", "R"});
  const struct {
    JournalTransaction transaction;
    const char* explained;
  } cases[] = {
      {posting("100.00", "9", "30"), "100.00 to account 9, not in the chart"},
      {posting("7.00", "-5", "1"), "7.00 to account -5, outside the totals"},
      {posting("3.50", "60", "1"), "3.50 to account 60, of no type the statements list"},
      {posting("2.00", "1", "40"), "2.00 to account 40, which stands 2 times in the chart"},
      {posting("4.00", "9", "40"),
       "4.00 to account 9, not in the chart; 4.00 to account 40, which stands 2 times in the "
       "chart"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.explained);
    const auto finding =
        balanceFinding(ledgerOf(odd, {posting("1000.00", "1", "30"), c.transaction}));
    ASSERT_TRUE(finding);
    EXPECT_EQ(finding->where, "files");
    // The ": " right before transaction 2 proves that the sound transaction 1 is not listed as a
    // cause.
    const std::string part = "transaction 2 (" + std::string(c.explained) + ")";
    EXPECT_TRUE(finding->what.ends_with(": " + part)) << finding->what;
  }
}

// Assets are 24171.76 - 100.00 = 24071.76 against capital of 24171.76; 1E39 enters neither figure.
TEST(BalanceFinding, TheDifferenceAndBothFiguresAreTheSheets) {
  const auto finding =
      balanceFinding(ledgerOf(kChart, {posting("24171.76", "1", "30"), posting("100.00", "9", "1"),
                                       posting("1E39", "1", "30")}));
  ASSERT_TRUE(finding);
  EXPECT_EQ(finding->what,
            "the balance sheet, leaving out transaction 3, which stops the reports, is 100.00 out "
            "of balance (total assets 24071.76, liabilities plus capital 24171.76): transaction 2 "
            "(100.00 to account 9, not in the chart)");
}

}  // namespace
}  // namespace brambledge
