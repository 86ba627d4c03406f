// The pieces an opening balance is split into, read and added up as the
// totals pass reads and adds them, give back the balance carried.
#include "opening_amounts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "closing_proof.h"
#include "services/numbers.h"
#include "shell/ledger_layout.h"

namespace brambledge {
namespace {

// The debit total of an account that only these pieces post to.
double totalOf(const std::vector<std::string>& pieces) {
  double total = 0;
  for (const std::string& piece : pieces) total += textToNumber(piece);
  return total;
}

void expectCarriedExactly(double balance) {
  SCOPED_TRACE(carriedAmountText(balance));
  const std::vector<std::string> pieces = amountPieces(balance);
  for (const std::string& piece : pieces) EXPECT_LE(piece.size(), kAmountField.width) << piece;
  EXPECT_LT(std::fabs(totalOf(pieces) - textToNumber(carriedAmountText(std::fabs(balance)))),
            0.005);
}

TEST(OpeningAmounts, PiecesAddUpToTheBalanceCarriedUpToTheEdgeOfTheRange) {
  // Balances that one amount at the top of the range gives, and sums of a
  // few such amounts.
  for (const double balance : {12345678.90, 1234567890123.45, 1.70141e38, 1.7e38, 9.99999e37,
                               -1.2345e37, 123456700008901230.0, 31415926535e15}) {
    expectCarriedExactly(balance);
  }
  // Balances of up to 17 digits, where the cents are still held.
  std::mt19937_64 random(17);
  for (int power = 10; power <= 17; ++power) {
    std::uniform_real_distribution<double> scale(1, 10);
    for (int i = 0; i < 200; ++i) expectCarriedExactly(scale(random) * std::pow(10.0, power));
  }
}

TEST(OpeningAmounts, TheProofsFiguresShowEveryDigitThatTellsThemApart) {
  EXPECT_EQ(figureText(4000000000.0 + .015), "4000000000.015");
  EXPECT_EQ(figureText(4000000000.02), "4000000000.02");
  EXPECT_EQ(figureText(-37008.43), "-37008.43");
  EXPECT_EQ(figureText(0.1 + 0.2), "0.30000000000000004");
  EXPECT_EQ(figureText(0), "0.00");
  // Binary sums' last digits are not carried; a typed half cent is.
  EXPECT_EQ(carriedAmountText(0.1 + 0.2), "0.30");
  EXPECT_EQ(carriedAmountText(100.005), "100.005");
  EXPECT_EQ(carriedAmountText(2977775593.0 + .915), "2977775593.915");
}

}  // namespace
}  // namespace brambledge
