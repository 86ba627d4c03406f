/*
 * Checks the conversions between numbers and text and the limits that go with them. numberText is
 * tested from number to text; textToNumber, scanNumber and numberTextFit from text to number;
 * holdToRange, roundToInteger and roundToSingle on values alone. Expected values are compared
 * exactly, since a result one bit off counts as wrong. The last two tests compare the quick paths
 * with the general rule over many inputs, and one of them does so by switching the shared flag
 * generalPathsOnly.
 */
#include "services/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/fast_paths.h"
#include "services/fatal.h"
#include "support/fatal_error_of.h"

namespace brambledge {
namespace {

using testing::fatalErrorOf;

struct TextCase {
  const char* label;
  double value;
  Precision precision;
  const char* text;
};

// Singles show up to 7 digits and doubles up to 16, with a blank where a plus would stand. A value
// that needs more places changes to exponent form, with E for a single and D for a double: 1e-7
// fits in seven places, while 0.01234567 needs eight and prints as 1.234567E-02.
TEST(NumberText, FixedAndExponentForms) {
  const Precision s = Precision::kSingle;
  const Precision d = Precision::kDouble;
  // The carry case shows that rounding comes before the choice of form: 9999999.5 rounds at seven
  // digits to 10000000, which has eight, so it prints as 1E+07.
  const TextCase cases[] = {
      {"five", 5, s, " 5"},
      {"minus three", -3, s, "-3"},
      {"zero", 0, s, " 0"},
      {"negative zero has no minus", -0.0, s, " 0"},
      {"a half has no 0 before the point", 0.5, s, " .5"},
      {"minus a half", -0.5, s, "-.5"},
      {"one thousand", 1000, s, " 1000"},
      {"seven digits", 1234567, s, " 1234567"},
      {"seven digits with zeros", 1234500, s, " 1234500"},
      {"eight digits rounded to seven", 12345678, s, " 1.234568E+07"},
      {"ten million", 1e7, s, " 1E+07"},
      {"rounding carries into an eighth digit", 9999999.5, s, " 1E+07"},
      {"single 0.1 as its float", 0.1f, s, " .1"},
      {"0.0000001 as its float", 1e-7f, s, " .0000001"},
      {"0.00000001 as its float", 1e-8f, s, " 1E-08"},
      {"0.01234567 as its float", 0.01234567f, s, " 1.234567E-02"},
      {"exponent below -9", -2.5e-20, s, "-2.5E-20"},
      {"the range's top", 1.7e38, s, " 1.7E+38"},
      {"sixteen digits", 1234567890123456, d, " 1234567890123456"},
      {"seventeen digits", 12345678901234567.0, d, " 1.234567890123457D+16"},
      {"double 0.1", 0.1, d, " .1"},
      {"0.1 + 0.2 at sixteen digits", 0.1 + 0.2, d, " .3"},
      {"sixteen places after the point", 1e-16, d, " .0000000000000001"},
      {"seventeen places after the point", 1e-17, d, " 1D-17"},
      {"ten to the sixteenth", 1e16, d, " 1D+16"},
      {"cents", 125.5, d, " 125.5"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(numberText(c.value, c.precision), c.text);
  }
}

// A tie is judged on the value the double really holds, not on the decimal typed in the source.
// 1234566.5 is held exactly and goes up to 1234567, where rounding to even would give 1234566.
TEST(NumberText, HalvesGoAwayFromZeroOnTheExactBinaryValue) {
  const Precision s = Precision::kSingle;
  const TextCase cases[] = {
      {"exact tie after an even digit", 1234566.5, s, " 1234567"},
      {"negative exact tie", -1234566.5, s, "-1234567"},
      {"exact double tie", 1234567890123456.5, Precision::kDouble, " 1234567890123457"},
      // The nearest doubles to these decimals lie below and above the tie.
      {"1.0000015 lies below its tie", 1.0000015, s, " 1.000001"},
      {"5.0000005 lies below its tie", 5.0000005, s, " 5"},
      {"1.0000035 lies above its tie", 1.0000035, s, " 1.000004"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(numberText(c.value, c.precision), c.text);
  }
}

TEST(TextToNumber, ReadsTheRule) {
  using std::string_literals::operator""s;
  // Blanks, tabs and line feeds are skipped even between digits, so " 12 5" reads as 125, and a
  // text without a number gives 0 instead of an error. Hexadecimal and octal are read as 16-bit
  // signed values: &HFFFF is 65535 - 65536 = -1 and &H8000 is 32768 - 65536 = -32768.
  const struct {
    const char* label;
    // A std::string rather than a plain pointer, so that the cases with zero bytes keep their full
    // length.
    std::string text;
    double value;
  } cases[] = {
      {"an amount", "125.50", 125.5},
      {"leading blanks and a minus", "  -7", -7},
      {"the empty text", "", 0},
      {"ten zero bytes", std::string(10, '\0'), 0},
      {"a text of blanks", "     ", 0},
      {"an exponent", "1E3", 1000},
      {"the comma ends the number", "12,50", 12},
      {"account 5", "5", 5},
      {"account 05", "05", 5},
      {"5 and a blank", "5 ", 5},
      {"a blank and 5", " 5", 5},
      {"blanks between digits", " 12 5", 125},
      {"tabs and line feeds", "\t1\n2", 12},
      {"letters end the number", "12AB", 12},
      {"a second point ends it", "1.2.3", 1.2},
      {"the first zero byte ends it",
       "12\0"
       "34"s,
       12},
      {"a text starting with E", "E5", 0},
      {"a text starting with *", "*", 0},
      {"a lone point", ".", 0},
      {"a lone sign", "-", 0},
      {"point first", "-.5", -0.5},
      {"plus sign and signed exponent", "+.5E+1", 5},
      {"lower-case exponent", "1.5e-1", 0.15},
      {"D exponent", "1d2", 100},
      {"exponent letter without digits", "1E", 1},
      {"percent ending", "3%", 3},
      {"hash ending", "2#", 2},
      {"exclamation ending", "4!", 4},
      {"many leading zeros", "0000000000000000000000000001.5", 1.5},
      {"hexadecimal all ones", "&HFFFF", -1},
      {"lower-case hexadecimal", "&hff", 255},
      {"hexadecimal top", "&H7FFF", 32767},
      {"hexadecimal sign bit", "&H8000", -32768},
      {"leading zeros do not count as bits", "&H0000FFFF", -1},
      {"octal with O", "&O777", 511},
      {"octal without a letter", "&17", 15},
      {"octal all ones", "&O177777", -1},
      {"8 is not octal", "&78", 7},
      {"& without digits", "&H", 0},
      // Correct rounding: 2^53 + 1 is a tie between two doubles.
      {"a tie goes to the even double", "9007199254740993", 9007199254740992.0},
      {"just above the tie", "9007199254740993.0000000001", 9007199254740994.0},
      {"the double nearest 0.3", "0.30000000000000004", 0.1 + 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(textToNumber(c.text), c.value);
  }
}

// Few digits times an exact power of ten are computed, the rest converted;
// both must give the nearest double, on either side of the limits.
TEST(TextToNumber, NearestDoubleOnBothSidesOfTheExactLimits) {
  // The expected values are the same decimals written as C++ literals. 2^53 is 9007199254740992,
  // up to which a double holds every whole number, and 1E22 is the highest power of ten that a
  // double holds exactly; 1E23 is already rounded. The rows lie on both sides of these two limits.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12034.91", 12034.91},
      {".07", 0.07},
      {"9007199254740992", 9007199254740992.0},
      {"18014398509481985", 18014398509481985.0},
      {"1234567890123456789", 1234567890123456789.0},
      {"1000000000000000000", 1e18},
      {"99999999999999999999", 99999999999999999999.0},
      {"12345678901234567890.5", 12345678901234567890.5},
      {"1 234 567 890 123 456 789 012", 1234567890123456789012.0},
      {"100000000000000000000000", 1e23},
      {"1E22", 1e22},
      {"1E23", 1e23},
      {"123E20", 123e20},
      {".0000000000000000000001", 1e-22},
      {"4.35E-21", 4.35e-21},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(textToNumber(c.text), c.value);
  }
}

// The end lets a caller see what follows the number. Blanks count only when more of the number
// comes after them: "5 " ends at 1, but "3 %" ends at 3 because the mark belongs to the number.
// With no digits the end is 0, even after blanks or a sign.
TEST(ScanNumber, EndIsJustAfterTheNumber) {
  const struct {
    const char* label;
    const char* text;
    double value;
    std::size_t end;
  } cases[] = {
      {"digits", "5", 5, 1},
      {"trailing blank not taken", "5 ", 5, 1},
      {"leading blank taken", " 5 ", 5, 2},
      {"blanks inside taken", "1 2 3  ", 123, 5},
      {"a letter ends it", "12AB", 12, 2},
      {"no number", "", 0, 0},
      {"only blanks", "   ", 0, 0},
      {"a sign without digits", "-", 0, 0},
      {"a point without digits", " .", 0, 0},
      {"an ending mark", "3% ", 3, 2},
      {"an ending mark after a blank", "3 %", 3, 3},
      {"exponent", "1E5", 1e5, 3},
      {"exponent letter without digits", "1E", 1, 1},
      {"exponent sign without digits", "1E+", 1, 1},
      {"exponent then a misfit", "1E+2X", 100, 4},
      {"hexadecimal", "&HFF ", 255, 4},
      {"second point", "1.2.3", 1.2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    NumberScan scan = scanNumber(c.text);
    EXPECT_EQ(scan.value, c.value);
    EXPECT_EQ(scan.end, c.end);
    EXPECT_FALSE(scan.overflow);
  }
}

// The whole number is still passed over, so the end is the length of the text although the value
// is 0. &H10000 and &O200000 are both 65536, one more than 16 bits can hold.
TEST(ScanNumber, OverflowIsReportedNotFatal) {
  for (const char* text : {"1E39", "-2E38", "&H10000", "&O200000", "1E99999999999"}) {
    SCOPED_TRACE(text);
    NumberScan scan = scanNumber(text);
    EXPECT_TRUE(scan.overflow);
    EXPECT_EQ(scan.value, 0);
    EXPECT_EQ(scan.end, std::string(text).size());
  }
}

TEST(NumberTextFit, TellsAWholeNumberFromNoDigitsAndTextAfter) {
  // Trailing blanks do not spoil a whole number, and a zero byte ends the text, so the X after it
  // is not seen. That case gives its length of 5, because a view made from the bare literal would
  // stop at the first zero byte.
  const struct {
    std::string_view text;
    NumberTextFit fit;
  } cases[] = {
      {"125.50    ", NumberTextFit::kWhole},
      {" -7", NumberTextFit::kWhole},
      {"1E3", NumberTextFit::kWhole},
      {"&HFF", NumberTextFit::kWhole},
      {std::string_view("12\0\0X", 5), NumberTextFit::kWhole},
      {"$300", NumberTextFit::kNoDigits},
      {"", NumberTextFit::kNoDigits},
      {"   ", NumberTextFit::kNoDigits},
      {"12.5O", NumberTextFit::kTextAfter},
      {"12,50", NumberTextFit::kTextAfter},
      {"1.2.3", NumberTextFit::kTextAfter},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberTextFit(c.text), c.fit) << "\"" << c.text << "\"";
  }
}

TEST(TextToNumber, RangeLimits) {
  // The upper limit 2^127 is itself outside, while the lower limit 2^-128 is still inside. Too
  // large a value is fatal, but too small a value quietly becomes 0.
  const struct {
    const char* label;
    const char* text;
    double value;  // NAN: the fatal "Overflow"
  } cases[] = {
      {"just below 2^127", "1.7014118346046922E38", 1.7014118346046922e38},
      {"2^127", "1.7014118346046923E38", NAN},
      {"beyond the range", "1.71E38", NAN},
      {"negative beyond the range", "-1D39", NAN},
      {"a huge exponent", "1E99999999999", NAN},
      {"zero with a huge exponent", "0E99999", 0},
      {"2^-128", "2.938735877055719E-39", 0x1p-128},
      {"below 2^-128", "2.9E-39", 0},
      {"negative below 2^-128", "-2.9E-39", 0},
      {"a tiny exponent", "1E-99999999999", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // NAN is unequal to everything, itself included, so only isnan can recognise the rows that
    // expect an overflow.
    if (std::isnan(c.value)) {
      EXPECT_EQ(fatalErrorOf([&] { textToNumber(c.text); }), kOverflow);
    } else {
      EXPECT_EQ(textToNumber(c.text), c.value);
      // EXPECT_EQ takes -0.0 and 0 as equal, so the sign is checked separately: "-2.9E-39" must
      // give a zero without a minus.
      EXPECT_FALSE(std::signbit(textToNumber(c.text)));
    }
  }
}

TEST(CheckRange, HoldsBothEnds) {
  const double top = 0x1p127;
  const double bottom = 0x1p-128;
  // nextafter gives the neighbouring double, so these checks sit directly on either side of each
  // limit.
  EXPECT_EQ(holdToRange(std::nextafter(top, 0.0)), std::nextafter(top, 0.0));
  EXPECT_EQ(fatalErrorOf([&] { holdToRange(top); }), kOverflow);
  EXPECT_EQ(fatalErrorOf([&] { holdToRange(-top); }), kOverflow);
  EXPECT_EQ(fatalErrorOf([] { holdToRange(INFINITY); }), kOverflow);
  EXPECT_EQ(holdToRange(bottom), bottom);
  EXPECT_EQ(holdToRange(-bottom), -bottom);
  EXPECT_EQ(holdToRange(std::nextafter(bottom, 0.0)), 0);
  EXPECT_EQ(holdToRange(-std::nextafter(bottom, 0.0)), 0);
}

TEST(RoundToInteger, HalvesAwayFromZeroWithinSixteenBits) {
  // The limits apply to the rounded result: 32767.49 becomes 32767 and fits, while 32767.5 would
  // become 32768 and is an overflow.
  const struct {
    double value;
    int result;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {0.5, 1},
      {0.49, 0},
      {1.5, 2},
      {-0.4, 0},
      {32767.49, 32767},
      {-32768.49, -32768},
      // The largest double below a half: adding 0.5 and truncating gets it wrong.
      {0.49999999999999994, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundToInteger(c.value), c.result);
  }
  for (double outside : {32767.5, -32768.5, 40000.0, -1e30}) {
    SCOPED_TRACE(outside);
    EXPECT_EQ(fatalErrorOf([&] { roundToInteger(outside); }), kOverflow);
  }
}

TEST(RoundToSingle, NearestWithTiesToEven) {
  // Singles just above 1 are 2^-23 apart, so 1 + 2^-24 is a tie and goes down to the even 1, while
  // 1 + 3 * 2^-24 goes up to 1 + 2^-22. Above 65536 the step is 1/128 = 0.0078125, and .01 is
  // nearest to one step.
  const struct {
    const char* label;
    double value;
    float result;
  } cases[] = {
      {"tie below an even last bit", 1 + 0x1p-24, 1.0f},
      {"tie above an odd last bit", 1 + 3 * 0x1p-24, 1 + 0x1p-22f},
      {"2^24 + 1", 16777217, 16777216.0f},
      {"2^24 + 3", 16777219, 16777220.0f},
      {"cents above 2^16 are 1/128 apart", 65536.01, 65536.0078125f},
      {"largest single below 2^127", 0x1p127 - 0x1p103, 0x1p127f - 0x1p103f},
      {"2^-128 is kept", 0x1p-128, 0x1p-128f},
      {"rounds up to 2^-128", 0x1p-128 - 0x1p-160, 0x1p-128f},
      {"below 2^-128 becomes 0", 0x1p-129, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(roundToSingle(c.value), c.result);
  }
  // Rounds up to 2^127, which is outside.
  EXPECT_EQ(fatalErrorOf([] { roundToSingle(0x1p127 - 0x1p97); }), kOverflow);
  EXPECT_EQ(fatalErrorOf([] { roundToSingle(-1e300); }), kOverflow);
}

}  // namespace
}  // namespace brambledge

namespace brambledge {
namespace {

// The plain decimal shortcut against the whole rule: every short text of
// the characters that matter, and many decimals as amounts are typed, with
// blanks, signs, leading zeros and long fractions. Where the shortcut gives
// a value it is the rule's to the bit, zero's sign included.
TEST(PlainDecimal, GivesTheRulesValueOrLeavesTheText) {
  // The zero byte is added separately, because a string made from a literal would end at it. With
  // it there are 14 characters, giving 14 + 196 + 2744 + 38416 = 41370 texts of one to four
  // characters.
  const std::string characters = std::string("0159 \t\n-+.E&%") + std::string(1, '\0');
  // Pairs with 15 and 16 digits, or 15 and 16 places after the point, come first, as the random
  // texts below may miss such exact lengths.
  std::vector<std::string> texts = {"123456789012345",
                                    "1234567890123456",
                                    "0.000000000000001",
                                    "0.0000000000000001",
                                    "999999999999999.",
                                    "-.5",
                                    "+  7. 5"};
  for (const char a : characters) {
    texts.emplace_back(1, a);
    for (const char b : characters) {
      texts.push_back({a, b});
      for (const char c : characters) {
        texts.push_back({a, b, c});
        for (const char d : characters) texts.push_back({a, b, c, d});
      }
    }
  }
  // A fixed start value gives the same texts on every run, so a failure can be repeated. Adding,
  // removing or reordering calls to next changes all the texts that follow.
  std::uint64_t state = 1983;
  auto next = [&](std::uint64_t limit) {
    // The unsigned product wraps at 2^64, which is intended. The low bits of such a generator
    // repeat after a short cycle, so the shift keeps only the upper 31.
    state = state * 6364136223846793005u + 1442695040888963407u;
    return (state >> 33) % limit;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text(next(3), ' ');
    if (next(3) == 0) text += next(2) == 0 ? '-' : '+';
    const std::uint64_t length = 1 + next(17);
    // The point goes before the digit at this position. With length 4 it is 0 to 5, and 4 and 5
    // are never reached, so those texts have no point.
    const std::uint64_t point = next(length + 2);
    for (std::uint64_t position = 0; position < length; ++position) {
      if (position == point) text += '.';
      text += static_cast<char>('0' + next(10));
    }
    text.append(next(3), ' ');
    texts.push_back(text);
  }
  int taken = 0;
  for (const std::string& text : texts) {
    const std::optional<double> plain = plainDecimalValue(text);
    // The shortcut may decline any text; only the values it does give are compared.
    if (!plain) continue;
    ++taken;
    const NumberScan scan = scanNumber(text);
    ASSERT_FALSE(scan.overflow) << text;
    EXPECT_EQ(*plain, scan.value) << "\"" << text << "\"";
    // Needed besides the comparison above, which cannot tell -0.0 from 0.0.
    EXPECT_EQ(std::signbit(*plain), std::signbit(scan.value)) << "\"" << text << "\"";
  }
  // Guards against a shortcut that declines nearly everything, with which the loop would pass
  // without comparing much.
  EXPECT_GT(taken, 20000);
}

// Whole numbers take a shortcut to their text; it gives what the general
// rule gives, in both precisions, signs and zeros included.
TEST(NumberText, WholeNumbersTakeTheShortcutToTheGeneralText) {
  std::vector<double> values = {0.0, -0.0, 1, -1, 999999, -999999, 1e6, 65535, 32768, 0.5};
  // Growing by 1.7 each time gives 3, 6, 11, 20 and so on, with several numbers of every length up
  // to six digits.
  for (double v = 3; v < 1e6; v = v * 1.7 + 1) values.push_back(std::trunc(v));
  for (const double value : values) {
    for (const double signedValue : {value, -value}) {
      for (const Precision precision : {Precision::kSingle, Precision::kDouble}) {
        const std::string fast = numberText(signedValue, precision);
        // The flag is shared by the whole program, so it is set for this one call and cleared
        // straight after; left on, it would send the next "fast" text through the general rule
        // too, and the comparison would prove nothing.
        generalPathsOnly = true;
        const std::string general = numberText(signedValue, precision);
        generalPathsOnly = false;
        EXPECT_EQ(fast, general) << signedValue;
      }
    }
  }
}

}  // namespace
}  // namespace brambledge
