#include "services/field_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "services/fast_paths.h"
#include "services/fatal.h"
#include "support/fatal_error_of.h"

namespace brambledge {
namespace {

using testing::fatalErrorOf;

std::string blanks(std::size_t count) { return std::string(count, ' '); }

struct FieldCase {
  const char* label;
  double value;
  Precision precision;
  const char* printed;
};

void expectField(const FieldCase& c, int digits, int decimals, bool hasPoint) {
  SCOPED_TRACE(c.label);
  std::string printed;
  appendNumericField(printed, c.value, c.precision, digits, decimals, hasPoint);
  EXPECT_EQ(printed, c.printed);
}

TEST(NumericField, WorkedValuesOfSixDigitsAndTwoDecimals) {
  const Precision d = Precision::kDouble;
  const FieldCase cases[] = {
      {"234.5", 234.5, d, "   234.50"},
      {"-234.5", -234.5, d, "  -234.50"},
      {"below 1 prints a 0", 0.5, d, "     0.50"},
      {"zero", 0, d, "     0.00"},
      {"six digits and three decimals", 123456.785, d, "123456.79"},
      {"minus six digits widens", -123456.78, d, "%-123456.78"},
      {"six nines and .995 carries", 999999.995, d, "%1000000.00"},
      {"ten digits widen", 1234567890, d, "%1234567890.00"},
      {"eleven digits in exponent form", 12345678901, d, "% 12345.68D+06"},
      {"negative exponent form", -12345678901, d, "%-12345.68D+06"},
      {"single exponent form", 12345678901, Precision::kSingle, "% 12345.68E+06"},
      {"exponent form carries", 99999999999.999, d, "% 10000.00D+07"},
      {"a negative half cent", -0.005, d, "    -0.01"},
      {"a negative that rounds to zero", -0.004, d, "    -0.00"},
      {"an exact binary tie", 0.125, d, "     0.13"},
      {"a negative exact tie", -0.125, d, "    -0.13"},
      {"a typed half cent rounds up", 2.675, d, "     2.68"},
      {"single cents above 2^16", 65536.01f, Precision::kSingle, " 65536.01"},
  };
  for (const FieldCase& c : cases) expectField(c, 6, 2, true);
}

TEST(NumericField, ThreeDigitsWithoutPoint) {
  const Precision s = Precision::kSingle;
  const FieldCase cases[] = {
      {"5", 5, s, "  5"},
      {"-1", -1, s, " -1"},
      {"999", 999, s, "999"},
      {"1000", 1000, s, "%1000"},
      {"rounds a half", 2.5, s, "  3"},
      {"-0.4", -0.4, s, " -0"},
  };
  for (const FieldCase& c : cases) expectField(c, 3, 0, false);
}

TEST(NumericField, NarrowFields) {
  // One position: a minus leaves no room for the 0 before the point.
  expectField({"minus a half", -0.5, Precision::kDouble, "-.50"}, 1, 2, true);
  expectField({"a half", 0.5, Precision::kDouble, "0.50"}, 1, 2, true);
  expectField({"no room for any digit", 123456, Precision::kDouble, "% 1D+05"}, 1, 0, false);
}

// The numeric fields of every mask the program prints through.
struct ProgramField {
  const char* mask;
  int digits;
  int decimals;
  bool hasPoint;
};
constexpr ProgramField kProgramFields[] = {
    {"###    ", 3, 0, false},
    {"###     ", 3, 0, false},
    {"##         ", 2, 0, false},
    {"######.##     ", 6, 2, true},
    {"              #######.##     ", 7, 2, true},
    {"#######.##   ", 7, 2, true},
    {"######.##", 6, 2, true},
    {"#######.##", 7, 2, true},
    {"      ######.##", 6, 2, true},
};

// Amounts as typed and as summed, record numbers, and values the shortcut
// must leave to the digits: fractions of a cent, and values past its limits
// (10^4 for a single, 10^13 for a double) or too wide for fixed form.
std::vector<double> shortcutAmounts() {
  std::vector<double> amounts = {
      0,         0.01,      0.05,    0.1,        0.5,        1,       5,          12.5,
      99.99,     100,       999,     1000,       1234.5,     9999.99, 10000,      65536.01,
      123456.78, 999999.99, 1000000, 9999999.99, 12345678.9, 1e11,    1e12,       9999999999999.99,
      1e13,      1.0 / 3,   2.675,   0.125,      0.005,      999.995, 123456.785, 1e20,
  };
  for (int cents = 1; cents <= 20000; cents += 7) amounts.push_back(cents / 100.0);
  for (long long cents = 1; cents < 1'000'000'000'000'000; cents = cents * 3 + 7) {
    amounts.push_back(static_cast<double>(cents) / 100);
  }
  return amounts;
}

TEST(NumericField, TheHundredthsShortcutLaysOutWhatTheDigitsDo) {
  int taken = 0;
  int left = 0;
  for (const double amount : shortcutAmounts()) {
    for (const double value : {amount, -amount}) {
      for (const Precision precision : {Precision::kSingle, Precision::kDouble}) {
        for (const ProgramField& field : kProgramFields) {
          std::string shortcut;
          std::string digits;
          const bool took = appendHundredthsField(shortcut, value, precision, field.digits,
                                                  field.decimals, field.hasPoint);
          appendNumericField(digits, value, precision, field.digits, field.decimals,
                             field.hasPoint);
          if (took) {
            ++taken;
            EXPECT_EQ(shortcut, digits) << field.mask << " " << std::hexfloat << value;
          } else {
            ++left;
            EXPECT_EQ(shortcut, "") << field.mask << " " << std::hexfloat << value;
          }
        }
      }
    }
  }
  // Both ways are met, or the comparison says nothing.
  EXPECT_GT(taken, 10000);
  EXPECT_GT(left, 1000);
  std::string out;
  EXPECT_TRUE(appendHundredthsField(out, 12.5, Precision::kDouble, 6, 2, true));
  EXPECT_FALSE(appendHundredthsField(out, 2.675 + 1e-9, Precision::kDouble, 6, 2, true));
  EXPECT_FALSE(appendHundredthsField(out, 2.5, Precision::kSingle, 3, 0, false));
  EXPECT_EQ(out, "    12.50");
}

// Fields of other shapes than the program's: no point, a point with no
// decimal or with one, two or three, from one integer position to nine.
TEST(NumericField, TheHundredthsShortcutAgreesOnFieldsOfEveryShape) {
  int taken = 0;
  for (const double amount : shortcutAmounts()) {
    for (const double value : {amount, -amount}) {
      for (int digits = 1; digits <= 9; ++digits) {
        for (int decimals = -1; decimals <= 3; ++decimals) {
          const bool hasPoint = decimals >= 0;
          std::string shortcut;
          std::string general;
          if (appendHundredthsField(shortcut, value, Precision::kDouble, digits,
                                    std::max(decimals, 0), hasPoint)) {
            ++taken;
            appendNumericField(general, value, Precision::kDouble, digits, std::max(decimals, 0),
                               hasPoint);
            EXPECT_EQ(shortcut, general) << digits << "," << decimals << " " << value;
          }
        }
      }
    }
  }
  EXPECT_GT(taken, 10000);
}

// One formatted output statement: the items in order, numbers in double
// precision.
using Item = std::variant<std::string, double>;

std::vector<std::string> formatStatement(const FieldMask& mask, const std::vector<Item>& items) {
  MaskWalk walk(mask);
  std::vector<std::string> printed;
  for (const Item& item : items) {
    std::string& out = printed.emplace_back();
    if (const std::string* text = std::get_if<std::string>(&item)) {
      walk.appendText(out, *text);
    } else {
      walk.appendNumber(out, std::get<double>(item), Precision::kDouble);
    }
  }
  return printed;
}

TEST(MaskWalk, TheSystemsMasks) {
  const struct {
    const char* mask;
    Item item;
    std::string printed;
  } cases[] = {
      {"###    ", 12.0, " 12" + blanks(4)},
      {"###     ", 7.0, "  7" + blanks(5)},
      {"##         ", 5.0, " 5" + blanks(9)},
      {"\\       \\", std::string("01/02/85"), "01/02/85 "},
      {"\\        \\", std::string("01/02/85"), "01/02/85  "},
      {"\\                   \\", std::string("OFFICE RENT"), "OFFICE RENT" + blanks(10)},
      {"\\                     \\", std::string("OFFICE RENT"), "OFFICE RENT" + blanks(12)},
      {"######.##     ", 12.5, blanks(4) + "12.50" + blanks(5)},
      {"              #######.##     ", 1234.5, blanks(14) + "   1234.50" + blanks(5)},
      {"#######.##   ", -50.0, "    -50.00   "},
      {"######.##", 100.0, "   100.00"},
      {"#######.##", 1234567.891, "1234567.89"},
      {"             ######.##", 7.25, blanks(13) + "     7.25"},
      {"      ######.##", -7.25, blanks(6) + "    -7.25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(formatStatement(c.mask, {c.item}), std::vector<std::string>{c.printed});
  }
}

TEST(MaskWalk, AmountPrintsFourteenCharacters) {
  std::vector<std::string> printed = formatStatement("######.##     ", {12.5});
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].size(), 14u);
}

TEST(MaskWalk, ThousandThroughThreeDigitsIsTwoWider) {
  EXPECT_EQ(formatStatement("###", {1000.0}), std::vector<std::string>{"%1000"});
}

TEST(MaskWalk, MoreItemsThanFieldsStartTheMaskAgain) {
  EXPECT_EQ(formatStatement("\\       \\", {std::string("12"), std::string("40")}),
            (std::vector<std::string>{"12" + blanks(7), "40" + blanks(7)}));
}

TEST(MaskWalk, LiteralsBeforeAFieldAreHeldForTheNextItem) {
  // After the first item the walk stops at the text field; its leading
  // literals went out with the first item, the trailing ones go with the
  // second, and the third item starts the mask again.
  EXPECT_EQ(formatStatement("NO. ## \\  \\ END", {7.0, std::string("AB"), 8.0}),
            (std::vector<std::string>{"NO.  7 ", "AB   END", "NO.  8 "}));
}

TEST(MaskWalk, PointRules) {
  // A point followed by no '#' and after no '#' is a literal.
  EXPECT_EQ(formatStatement("TOTAL. ###", {5.0}), std::vector<std::string>{"TOTAL.   5"});
  // A point after a run of '#' belongs to the field even with no decimals.
  EXPECT_EQ(formatStatement("##.", {5.0}), std::vector<std::string>{" 5."});
}

TEST(MaskWalk, TextFields) {
  EXPECT_EQ(formatStatement("\\ \\", {std::string("ABCDE")}), std::vector<std::string>{"ABC"});
  EXPECT_EQ(formatStatement("\\\\", {std::string("ABC")}), std::vector<std::string>{"AB"});
  // Zero bytes of a record field print as they are.
  std::string zeros(2, '\0');
  EXPECT_EQ(formatStatement("\\  \\", {zeros}), std::vector<std::string>{zeros + "  "});
}

// A mask of one field takes its items whole, at its start; item after item
// through one walk (literals held, the mask started again) it gives what the
// general walk gives, texts cut to the field and amounts of every kind.
TEST(MaskWalk, OneFieldMasksTakeTheirItemsAsTheGeneralWalkDoes) {
  const std::vector<std::string> masks = {"\\    \\", "AB \\  \\ CD", "######.##     ",
                                          "  #.##",   "###",          "X##.#Y"};
  const std::vector<std::string> texts = {"", "ABC", "EXACTLY", "MUCH LONGER THAN IT"};
  const std::vector<double> values = {0,     1,         -1,        0.5,     -0.5,  12.34,
                                      99.99, 123456.78, -99999.99, 1234567, 2.675, 1e20};
  for (const std::string& mask : masks) {
    const bool numeric = mask.find('#') != std::string::npos;
    std::string fast;
    std::string general;
    for (const bool generalOnly : {false, true}) {
      generalPathsOnly = generalOnly;
      MaskWalk walk{FieldMask(mask)};
      std::string& out = generalOnly ? general : fast;
      for (int round = 0; round < 2; ++round) {
        if (numeric) {
          for (const double value : values) walk.appendNumber(out, value, Precision::kDouble);
        } else {
          for (const std::string& text : texts) walk.appendText(out, text);
        }
        walk.rewind();
      }
      generalPathsOnly = false;
    }
    EXPECT_EQ(fast, general) << mask;
  }
}

TEST(MaskWalk, Errors) {
  const struct {
    const char* label;
    const char* mask;
    Item item;
    int error;
  } cases[] = {
      {"number in a text field", "\\  \\", 1.0, kTypeMismatch},
      {"text in a numeric field", "###", std::string("A"), kTypeMismatch},
      {"mask without a field", "TOTAL ", 1.0, kIllegalFunctionCall},
      {"empty mask", "", std::string("A"), kIllegalFunctionCall},
      {"a lone backslash is no field", "\\ A", std::string("A"), kIllegalFunctionCall},
      {"numeric field of 25 positions", "#####################.###", 1.0, kIllegalFunctionCall},
      {"too long a field later in the mask", "\\ \\ #########################", std::string("A"),
       kIllegalFunctionCall},
      {"24 positions are fine", "#####################.##", 1.0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(fatalErrorOf([&] { formatStatement(c.mask, {c.item}); }), c.error);
  }
}

}  // namespace
}  // namespace brambledge
