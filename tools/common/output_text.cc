/*
 * Turns stored fields, amounts and notes into the text of ledger and CSV output. Amounts all go
 * through decimalAmount, fields through fieldText, and callers put the results into posting lines
 * or CSV rows. The functions share no state. The cent comparison works on doubles, before any
 * rounding to text.
 */
#include "common/output_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "services/cp437.h"

namespace brambledge {

std::string fieldText(std::string_view stored) {
  const auto isPadding = [](char c) { return c == ' ' || c == '\0'; };
  while (!stored.empty() && isPadding(stored.front())) stored.remove_prefix(1);
  while (!stored.empty() && isPadding(stored.back())) stored.remove_suffix(1);
  return cp437ToUtf8(stored);
}

std::string decimalAmount(double value) {
  // Negative zero compares equal to 0 as well, so it never comes out with a minus sign.
  if (value == 0) return "0.00";
  // Fixed notation of a double below 2^127 needs at most 39 digits before the
  // point and, for the smallest values the rules keep, about 60 after it.
  char digits[160];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  std::string text(digits, result.ptr);
  const std::size_t point = text.find('.');
  // Whole numbers come without a point: -7 gives "-7" and leaves here as "-7.00".
  if (point == std::string::npos) return text + ".00";
  const std::size_t places = text.size() - point - 1;
  // 125.5 gives "125.5", one place, so one zero is added; longer fractions are kept uncut.
  if (places < 2) text.append(2 - places, '0');
  return text;
}

double centTolerance(double size) {
  constexpr double kHalfCent = 0.005;
  constexpr double kLastDigitsOfADouble = 0x1p-50;
  return kHalfCent + std::fabs(size) * kLastDigitsOfADouble;
}

bool sameToTheCent(double a, double b) {
  // The larger size sets the tolerance, so the order of a and b does not matter.
  return std::fabs(a - b) < centTolerance(std::max(std::fabs(a), std::fabs(b)));
}

std::string commodityAmount(double value, std::string_view commodity) {
  return decimalAmount(value) + " " + std::string(commodity);
}

std::string quotedField(std::string_view stored) { return "\"" + fieldText(stored) + "\""; }

std::string postingLine(std::string_view indent, std::string_view account, std::string_view amount,
                        std::string_view note) {
  constexpr std::size_t kAmountEndColumn = 60;
  // Columns as the eye counts them: UTF-8 continuation bytes take none.
  const auto columns = [](std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  };
  std::string line(indent);
  line += account;
  const std::size_t used = columns(line) + amount.size();
  // With 30 columns used, 30 blanks end the amount in column 60; from 58 used on, it gets two
  // blanks and runs past.
  line.append(used + 2 < kAmountEndColumn ? kAmountEndColumn - used : 2, ' ');
  line += amount;
  if (!note.empty()) {
    line += "  ; ";
    line += note;
  }
  return line;
}

namespace {

std::string csvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string field = "\"";
  for (const char c : text) {
    // Inside the quotes, a"b becomes a""b.
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

}  // namespace

std::string csvRow(const std::vector<std::string>& fields) {
  std::string row;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += ',';
    row += csvField(fields[i]);
  }
  return row + "\r\n";
}

}  // namespace brambledge
