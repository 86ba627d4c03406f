/*
 * Reads an amount as people write it, with signs, parentheses, currencies, direction marks and
 * thousands marks, and turns plain decimals into text that fits the ledger's amount field. For
 * reading, an AmountReader first finds where the number lies, then reads what stands on either
 * side of it, settles the sign, and takes the digits last; the first refusal ends the reading and
 * its reason is returned. For writing, amountFieldText rounds the digits to ever shorter forms and
 * keeps the first that fits and still reads back close enough. Both sides share one plain form:
 * digits, with a "." before any decimals.
 */
#include "amount_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "common/output_text.h"
#include "services/cp437.h"
#include "services/decimal_digits.h"
#include "services/numbers.h"
#include "shell/ledger_layout.h"
#include "source_text.h"

namespace brambledge {

namespace {

// The decimals as digits: "00042" and "50" -> {"425", 2}.
DecimalDigits digitsOf(const std::string& whole, const std::string& fraction) {
  // pointPosition counts the digits before the point. In the example "0004250" has its point at 5;
  // dropping three leading zeros leaves "4250" with the point at 2, and the last zero goes without
  // moving it. For 0.005 the position becomes -2. Zero has no digits left and comes back as an
  // empty DecimalDigits.
  DecimalDigits number{whole + fraction, static_cast<int>(whole.size())};
  const std::size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  number.digits.erase(0, first);
  number.pointPosition -= static_cast<int>(first);
  number.digits.resize(number.digits.find_last_not_of('0') + 1);
  return number;
}

// The amount rounded to `places` after the point, halves away from zero.
std::string rounded(const DecimalDigits& amount, int places) {
  // The whole part is measured on `kept`, not on `amount`, because rounding can carry into a new
  // digit: 9.999 to two places is 10.00. For 42.5 the runs asked for are powers 1 to 0 and -1 to
  // -2, "42" and "50". The max() asks for the units digit even when the amount is below 1.
  const DecimalDigits kept = roundAtPower(amount, -places);
  const std::string whole = kept.digitRun(std::max(kept.pointPosition - 1, 0), 0);
  return places == 0 ? whole : whole + "." + kept.digitRun(-1, -places);
}

// A whole number in exponent form when its trailing zeros make it shorter:
// "120000000000" -> "12E10".
std::string exponentForm(const std::string& whole) {
  const std::size_t last = whole.find_last_not_of('0');
  // "0" has no other digit and stays as it is. Any trailing zero leads to the exponent form, even
  // where nothing is gained: "100" becomes "1E2".
  if (last == std::string::npos || last + 1 == whole.size()) return whole;
  return whole.substr(0, last + 1) + "E" + std::to_string(whole.size() - last - 1);
}

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kNarrowNoBreakSpace = 0x202F;
constexpr char32_t kSymbols[] = {U'$', U'£', U'€', U'¥'};

bool isDigitCode(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isBlankCode(char32_t c) {
  return c == U' ' || c == U'\t' || c == kNoBreakSpace || c == kNarrowNoBreakSpace;
}
// A mark that may stand inside a number, as a decimal or a thousands mark.
bool isMarkCode(char32_t c) {
  // The tab is a blank but not a mark, so a tab ends the number where a space between two digits
  // does not.
  return c == U'.' || c == U',' || c == U'\'' || c == U' ' || c == kNoBreakSpace ||
         c == kNarrowNoBreakSpace;
}
bool isSymbol(char32_t c) {
  return std::find(std::begin(kSymbols), std::end(kSymbols), c) != std::end(kSymbols);
}
// Ends a word beside the number.
bool endsWord(char32_t c) {
  // Currency symbols are not among these, so "US$" before a digit is read as one word, while
  // "EUR-5" gives the word EUR and then a sign.
  return isBlankCode(c) || isDigitCode(c) || c == U'-' || c == U'+' || c == U'(' || c == U')' ||
         c == U'.' || c == U',';
}

// Changes a to z only and keeps the length, which lets readWord() compare a piece of the text cut
// to the size of the mark.
std::u32string upper(std::u32string text) {
  for (char32_t& c : text) {
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
  }
  return text;
}

std::string utf8Text(const std::u32string& text) {
  std::string bytes;
  for (const char32_t c : text) bytes += utf8(c);
  return bytes;
}

// Good for one read(): the flags, the currency and the reason gather in its members and are not
// reset. It holds the text as a view and the marks and words by reference, so all three have to
// outlive it.
class AmountReader {
 public:
  AmountReader(std::string_view text, const AmountMarks& marks, const AmountWords& words)
      : text_(text), marks_(marks), words_(words), codes_(codePointsOf(text)) {}

  AmountReading read() {
    trim();
    std::size_t first = 0;
    while (first < codes_.size() && !isDigitCode(codes_[first])) ++first;
    if (first == codes_.size()) return refuse("has no number");
    std::size_t end = numberEnd(first);
    // What stands before the number holds no digit, as `first` is the first one. A leading mark is
    // therefore never part of the number, and ".5" is refused as having a misplaced mark.
    if (!readBeside(0, first, true) || !readBeside(end, codes_.size(), false)) return done();
    if (parenthesesOpen_ != parenthesesClosed_) return refuse("has a parenthesis without its pair");
    // A leading minus and plus count as one because readBeside() has already refused a second
    // leading sign. "-5-" and "(-5)" both count 2 and are refused.
    const int signs =
        (minus_ || plus_ ? 1 : 0) + (trailingMinus_ ? 1 : 0) + (parenthesesOpen_ ? 1 : 0);
    if (signs > 1) return refuse("has more than one sign");
    const bool negative = minus_ || trailingMinus_ || parenthesesOpen_;
    // A direction mark already gives the sign, so even a plus beside it is refused.
    if (direction_ != 0 && (negative || plus_))
      return refuse("has both a sign and a direction mark");
    if (!readNumber(first, end)) return done();
    amount_.negative = negative || direction_ < 0;
    AmountReading reading;
    reading.amount = std::move(amount_);
    return reading;
  }

 private:
  void trim() {
    while (!codes_.empty() && isBlankCode(codes_.back())) codes_.pop_back();
    std::size_t lead = 0;
    while (lead < codes_.size() && isBlankCode(codes_[lead])) ++lead;
    codes_.erase(0, lead);
  }

  // The end of the number that starts at `first`: digits, and marks that
  // stand between two digits, and a decimal mark after the last digit.
  std::size_t numberEnd(std::size_t first) const {
    // A blank between digits belongs to the number, so "5 000" is read whole. With "." as the
    // decimal mark, "5." ends after its point, while "12, 3" ends before the comma, which
    // readBeside() then refuses.
    std::size_t at = first;
    while (at < codes_.size()) {
      const char32_t c = codes_[at];
      if (isDigitCode(c)) {
        ++at;
      } else if (isMarkCode(c) && at + 1 < codes_.size() && isDigitCode(codes_[at + 1])) {
        ++at;
      } else if (c == static_cast<char32_t>(marks_.decimal)) {
        return at + 1;
      } else {
        break;
      }
    }
    return at;
  }

  // The signs, parentheses and words from `from` to `to`, before the number
  // or after it.
  bool readBeside(std::size_t from, std::size_t to, bool before) {
    // The loop has no step of its own: each branch moves `at`, and readWord() does so through its
    // reference.
    for (std::size_t at = from; at < to;) {
      const char32_t c = codes_[at];
      if (isBlankCode(c)) {
        ++at;
      } else if (c == U'(' && before) {
        // The parenthesis has to come before any sign: "-(5)" is refused here, "(-5)" later by the
        // count of signs in read().
        if (parenthesesOpen_ || minus_ || plus_) return refuseBool("has a misplaced parenthesis");
        parenthesesOpen_ = true;
        ++at;
      } else if (c == U')' && !before) {
        if (parenthesesClosed_) return refuseBool("has a misplaced parenthesis");
        parenthesesClosed_ = true;
        ++at;
      } else if ((c == U'-' || c == U'+') && before) {
        if (minus_ || plus_) return refuseBool("has more than one sign");
        (c == U'-' ? minus_ : plus_) = true;
        ++at;
      } else if (c == U'-' && !before) {
        // "(5)-" stops here. "(5-)" gets past, and read() refuses it for its two signs.
        if (trailingMinus_ || parenthesesClosed_) return refuseBool("has more than one sign");
        trailingMinus_ = true;
        ++at;
      } else if (c == U'.' || c == U',' || c == U'\'') {
        return refuseBool("has a misplaced mark");
      } else if (!readWord(at, to)) {
        return false;
      }
    }
    return true;
  }

  // A currency or a direction mark starting at `at`, which it moves past.
  bool readWord(std::size_t& at, std::size_t to) {
    // Direction marks are tried before currencies; with anyCurrency set, they would otherwise be
    // taken for one.
    for (const auto& [mark, direction] :
         {std::pair{&words_.outMark, -1}, std::pair{&words_.inMark, 1}}) {
      const std::u32string word = upper(codePointsOf(*mark));
      if (word.empty() || to - at < word.size() || upper(codes_.substr(at, word.size())) != word)
        continue;
      const std::size_t after = at + word.size();
      // The mark has to be a whole word, so a mark "D" does not match the start of "DKK".
      if (after < to && !endsWord(codes_[after])) continue;
      if (direction_ != 0) return refuseBool("has more than one direction mark");
      direction_ = direction;
      at = after;
      return true;
    }
    // At least one code is taken, so the caller's loop moves on whenever the word is accepted. A
    // currency symbol is a word by itself. Unlike direction marks, currencies are compared with
    // case kept.
    std::size_t end = at + 1;
    if (!isSymbol(codes_[at])) {
      while (end < to && !endsWord(codes_[end])) ++end;
    }
    const std::string word = utf8Text(codes_.substr(at, end - at));
    const bool known = isSymbol(codes_[at]) || words_.anyCurrency ||
                       std::find(words_.currencies.begin(), words_.currencies.end(), word) !=
                           words_.currencies.end();
    if (!known) return refuseBool("has the text \"" + visibleText(word) + "\" beside its number");
    // One currency in all, on whichever side: "$5 USD" is refused though both may mean the same.
    if (!amount_.currency.empty()) return refuseBool("has more than one currency");
    amount_.currency = word;
    at = end;
    return true;
  }

  // The digits and marks from `first` to `end`.
  bool readNumber(std::size_t first, std::size_t end) {
    const std::u32string number = codes_.substr(first, end - first);
    const char32_t decimal = static_cast<char32_t>(marks_.decimal);
    const std::size_t point = number.find(decimal);
    if (point != std::u32string::npos && number.find(decimal, point + 1) != std::u32string::npos) {
      return refuseBool("has more than one decimal mark (\"" + std::string(1, marks_.decimal) +
                        "\")");
    }
    const std::u32string whole = number.substr(0, point);
    const std::u32string fraction = point == std::u32string::npos ? U"" : number.substr(point + 1);
    // With "." as the decimal mark, "1.234,56" splits into "1" and "234,56" and is refused here,
    // not read as a smaller number.
    if (!std::all_of(fraction.begin(), fraction.end(), isDigitCode)) {
      return refuseBool("has a mark after its decimal mark");
    }
    const auto separator = std::find_if_not(whole.begin(), whole.end(), isDigitCode);
    if (separator != whole.end()) {
      // The first mark in the whole part sets the thousands mark, and the loop below holds the
      // others to it.
      const char32_t thousands = *separator;
      const char32_t other = marks_.decimal == '.' ? U',' : U'.';
      if (thousands != other && !isBlankCode(thousands) && thousands != U'\'') {
        return refuseBool("has a misplaced mark (the decimal mark is \"" +
                          std::string(1, marks_.decimal) + "\")");
      }
      std::size_t group = 0;
      bool firstGroup = true;
      // The mark added at the end closes the last group, so it is checked like the rest. "1,234"
      // gives groups of 1 and 3 and passes; "12,34" ends in a group of 2, and "1234,567" starts
      // with one of 4, so both are refused.
      for (const char32_t c : whole + thousands) {
        if (isDigitCode(c)) {
          ++group;
          continue;
        }
        if (c != thousands || group == 0 || group > 3 || (!firstGroup && group != 3)) {
          return refuseBool("has a misplaced mark (the decimal mark is \"" +
                            std::string(1, marks_.decimal) + "\", thousands in groups of three)");
        }
        firstGroup = false;
        group = 0;
      }
    }
    if (marks_.refuseAmbiguous) {
      // One mark with three digits after it, as in "1,234" or "1.234", can be read two ways.
      // "1,234.50" has two marks and "1.23" only two digits after its mark, so both pass. A blank
      // or an apostrophe as the one mark is not in doubt.
      const auto marksIn = std::count_if(number.begin(), number.end(), isMarkCode);
      const std::size_t mark = number.find_first_of(U".,");
      if (marksIn == 1 && mark != std::u32string::npos && number.size() - mark - 1 == 3) {
        return refuseBool(
            "is ambiguous: its one mark may be a decimal or a thousands mark (a "
            "commodity or D directive says which)");
      }
    }
    std::string decimals;
    for (const char32_t c : whole) {
      if (isDigitCode(c)) decimals += static_cast<char>(c);
    }
    // The point is written as "." whatever mark was read, and left out when no digit follows it:
    // "5." becomes "5".
    if (!fraction.empty()) decimals += "." + utf8Text(fraction);
    amount_.decimals = decimals;
    return true;
  }

  // Returns false so that a check can record its reason and fail in one statement. The reason
  // quotes the text as it was given, not the trimmed codes.
  bool refuseBool(const std::string& why) {
    refusal_ = "the amount \"" + visibleText(text_) + "\" " + why;
    return false;
  }
  AmountReading refuse(const std::string& why) {
    refuseBool(why);
    return done();
  }
  AmountReading done() const { return {std::nullopt, refusal_}; }

  std::string_view text_;
  const AmountMarks& marks_;
  const AmountWords& words_;
  std::u32string codes_;
  ReadAmount amount_;
  std::string refusal_;
  bool minus_ = false, plus_ = false, trailingMinus_ = false;
  bool parenthesesOpen_ = false, parenthesesClosed_ = false;
  int direction_ = 0;  // -1 out, 1 in
};

}  // namespace

AmountReading readAmount(std::string_view text, const AmountMarks& marks,
                         const AmountWords& words) {
  return AmountReader(text, marks, words).read();
}

std::optional<std::string> amountFieldText(std::string_view decimals) {
  const NumberScan scan = scanNumber(decimals);
  // The whole text has to be a number. It is expected without a sign, since digitsOf() copies each
  // character as a digit; ReadAmount carries the sign apart, in `negative`.
  if (scan.overflow || scan.end != decimals.size()) return std::nullopt;
  const std::size_t point = decimals.find('.');
  const DecimalDigits amount =
      digitsOf(std::string(decimals.substr(0, point)),
               point == std::string_view::npos ? "" : std::string(decimals.substr(point + 1)));

  // In order of preference, longest first. 120000000000 gives "120000000000.00", "120000000000.0",
  // "120000000000" and "12E10".
  const std::vector<std::string> forms = {rounded(amount, 2), rounded(amount, 1),
                                          rounded(amount, 0), exponentForm(rounded(amount, 0))};
  for (const std::string& form : forms) {
    if (form.size() > kAmountField.width) continue;
    const NumberScan back = scanNumber(form);
    // A shorter form may have lost decimals that matter, so each is read back and compared with
    // the amount. One that strays beyond the tolerance is passed over, and when none is left the
    // caller gets nothing instead of a changed amount.
    if (!back.overflow && std::abs(back.value - scan.value) <= centTolerance(scan.value)) {
      return form;
    }
  }
  return std::nullopt;
}

}  // namespace brambledge
