#include "opening_amounts.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "services/decimal_digits.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

constexpr int kCentPower = -2;
constexpr int kFinestPower = -7;
// The digits of one whole piece above the lowest one: with "E" and an
// exponent of two digits they fill at most the ten characters.
constexpr int kWholePieceDigits = 7;

constexpr std::size_t kFieldWidth = kAmountField.width;

std::string withoutLeadingZeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The units from 10^highPower down to 10^lowPower as one piece, or "" when
// they are all zero.
std::string wholePiece(const DecimalDigits& amount, int highPower, int lowPower) {
  std::string digits = withoutLeadingZeros(amount.digitRun(highPower, lowPower));
  if (digits == "0") return "";
  int power = lowPower;
  while (digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  const std::string plain = digits + std::string(static_cast<std::size_t>(power), '0');
  return plain.size() <= kFieldWidth ? plain : digits + "E" + std::to_string(power);
}

// What binary sums leave in a balance's last digits (0.1 + 0.2 is
// 0.30000000000000004): at most this part of its size, and never more than
// this much in all, so that dropping it from every account moves no total
// by half a cent.
constexpr double kSumNoise = 0x1p-46;
constexpr double kMostNoise = 1e-4;

double valueOf(const DecimalDigits& amount) {
  if (amount.isZero()) return 0;
  const std::string text = "0." + amount.digits + "e" + std::to_string(amount.pointPosition);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// The balance at the coarsest place from the cent down to 10^-7 that keeps
// all of it but what sums leave in the last digits: the cents as the books
// hold them, and digits typed beyond the cent (100.005) where there are any.
DecimalDigits carriedDigits(double value) {
  const DecimalDigits shortest = shortestDoubleDigits(value);
  const double size = std::fabs(value);
  const double noise = std::min(size * kSumNoise, kMostNoise);
  for (int power = kCentPower; power > kFinestPower; --power) {
    DecimalDigits rounded = roundAtPower(shortest, power);
    const double carried = valueOf(rounded);
    if (carried == size || std::fabs(carried - size) <= noise) return rounded;
  }
  return roundAtPower(shortest, kFinestPower);
}

// The decimals of an amount carried: at least two.
std::string decimalsOf(const DecimalDigits& amount) {
  const int lastDigitPower = amount.pointPosition - static_cast<int>(amount.digits.size());
  return "." + amount.digitRun(-1, std::min(kCentPower, lastDigitPower));
}

int highestPower(const DecimalDigits& amount) { return std::max(amount.pointPosition - 1, 0); }

}  // namespace

std::vector<std::string> amountPieces(double balance) {
  const DecimalDigits amount = carriedDigits(balance);
  if (amount.isZero()) return {};
  const std::string decimals = decimalsOf(amount);
  const int highPower = highestPower(amount);
  const std::string whole = amount.digitRun(highPower, 0) + decimals;
  if (whole.size() <= kFieldWidth) return {whole};
  // A whole amount whose digits fit beside an exponent ("170141E33") is one
  // piece: split, the pieces of an amount beyond 10^18 are each rounded as
  // they are read and no longer add up to it.
  if (decimals.find_first_not_of("0.") == std::string::npos) {
    const std::string piece = wholePiece(amount, highPower, 0);
    if (piece.size() <= kFieldWidth) return {piece};
  }

  // The lowest piece keeps the decimals and as many units as fit beside them.
  const int lowUnits = static_cast<int>(kFieldWidth - decimals.size());
  std::vector<std::string> pieces;
  for (int power = lowUnits + (highPower - lowUnits) / kWholePieceDigits * kWholePieceDigits;
       power >= lowUnits; power -= kWholePieceDigits) {
    const std::string piece = wholePiece(amount, power + kWholePieceDigits - 1, power);
    if (!piece.empty()) pieces.push_back(piece);
  }
  const std::string lowest = withoutLeadingZeros(amount.digitRun(lowUnits - 1, 0)) + decimals;
  if (lowest.find_first_not_of("0.") != std::string::npos) pieces.push_back(lowest);
  return pieces;
}

std::string carriedAmountText(double value) {
  const DecimalDigits amount = carriedDigits(value);
  if (amount.isZero()) return "0.00";
  return (value < 0 ? "-" : "") + amount.digitRun(highestPower(amount), 0) + decimalsOf(amount);
}

}  // namespace brambledge
