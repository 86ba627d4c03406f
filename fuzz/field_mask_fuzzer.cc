// Field masks over random masks and items, walked both on their own and
// through the console's screen and printer channels, and numeric fields of
// every shape over random values. Properties: a mask stops the program only
// with "Illegal function call" (no field, a numeric field too long) or "Type
// mismatch" (an item of the wrong kind); a numeric field that fits is exactly
// its width and shows the value rounded to its decimals; a widened or
// exponent field, after its "%", reads back as the value to its precision.
//
// Input: the first line is the mask; each further line is an item:
//   T<text>            a text item
//   S<number text>     a single-precision number (the text-to-number rule)
//   D<number text>     a double-precision number
//   F<b><d><f><text>   a numeric field of b mod 25 places before the point and
//                      d mod 25 after it, a point when f is odd, double
//                      precision when f & 2, for the number text
// A capital letter ends its item with a line end, a small one runs on.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "private_folder.h"
#include "services/console.h"
#include "services/fatal.h"
#include "services/field_mask.h"
#include "services/numbers.h"
#include "services/printer.h"
#include "support/memory_printer_port.h"

namespace {

using brambledge::Precision;
using brambledge::ProgramStop;

constexpr int kLongestField = 24;

struct Item {
  char kind = 'T';
  bool lineEnd = false;
  std::string text;
  double value = 0;
  Precision precision = Precision::kDouble;
};

// The number an item's text stands for, as the system would hold it; none
// when it is beyond the range.
std::optional<double> itemValue(std::string_view text, Precision precision) {
  const brambledge::NumberScan scan = brambledge::scanNumber(text);
  if (scan.overflow) return std::nullopt;
  if (precision == Precision::kDouble) return scan.value;
  try {
    return brambledge::roundToSingle(scan.value);
  } catch (const ProgramStop&) {
    return std::nullopt;
  }
}

class NoKeys : public brambledge::ConsoleBackEnd {
 public:
  brambledge::Key waitForKey(const brambledge::Console&) override {
    return brambledge::Key::of(brambledge::KeyCode::kEndOfInput);
  }
  void beep() override {}
};

void checkNumericField(double value, Precision precision, int digits, int decimals, bool point) {
  if (!point) decimals = 0;
  std::string shown;
  brambledge::appendNumericField(shown, value, precision, digits, decimals, point);
  // The whole-hundredths shortcut lays out the same field, or leaves the
  // value to the digits.
  std::string shortcut;
  if (brambledge::appendHundredthsField(shortcut, value, precision, digits, decimals, point)) {
    FUZZ_CHECK(shortcut == shown);
  } else {
    FUZZ_CHECK(shortcut.empty());
  }
  FUZZ_CHECK((shown.find('-') != std::string::npos) == (value < 0));
  const double magnitude = std::fabs(value);
  // A single value prints as its shortest digits, which may lie up to half
  // a unit in its seventh digit away from the float.
  const double precisionSlack = magnitude * (precision == Precision::kSingle ? 1e-7 : 1e-15);
  const double halfLastDecimal = 0.5000001 * std::pow(10.0, -decimals);
  if (shown.front() != '%') {
    FUZZ_CHECK(static_cast<int>(shown.size()) == digits + (point ? decimals + 1 : 0));
    const double back = brambledge::scanNumber(shown).value;
    FUZZ_CHECK(std::fabs(back - value) <= halfLastDecimal + precisionSlack);
    return;
  }
  const brambledge::NumberScan back = brambledge::scanNumber(std::string_view(shown).substr(1));
  if (back.overflow) return;  // a mantissa rounded up past the range's top
  double tolerance = halfLastDecimal;
  if (shown.find_first_of("DE") != std::string::npos) {
    const int significant = std::max(std::max(digits - 1, 0) + decimals, 1);
    tolerance = magnitude * std::pow(10.0, 1 - significant);
  }
  FUZZ_CHECK(std::fabs(back.value - value) <= tolerance + precisionSlack);
}

std::vector<Item> parseItems(std::string_view lines) {
  std::vector<Item> items;
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\n'), lines.size());
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    if (line.empty()) continue;
    Item item;
    item.kind = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    item.lineEnd = std::isupper(static_cast<unsigned char>(line[0])) != 0;
    line.remove_prefix(1);
    if (item.kind == 'F') {
      if (line.size() < 3) continue;
      const int digits = static_cast<std::uint8_t>(line[0]) % (kLongestField + 1);
      const int decimals = static_cast<std::uint8_t>(line[1]) % (kLongestField + 1);
      const int flags = static_cast<std::uint8_t>(line[2]);
      const bool point = (flags & 1) != 0;
      const Precision precision = (flags & 2) != 0 ? Precision::kDouble : Precision::kSingle;
      if (digits + (point ? decimals + 1 : 0) > kLongestField) continue;
      if (const auto value = itemValue(line.substr(3), precision)) {
        checkNumericField(*value, precision, digits, decimals, point);
      }
      continue;
    }
    item.precision = item.kind == 'S' ? Precision::kSingle : Precision::kDouble;
    if (item.kind == 'T') {
      item.text = std::string(line);
    } else if (item.kind == 'S' || item.kind == 'D') {
      const auto value = itemValue(line, item.precision);
      if (!value) continue;
      item.value = *value;
    } else {
      continue;
    }
    items.push_back(item);
  }
  return items;
}

// Only the mask's own two errors may stop a walk.
bool stoppedByMask(const ProgramStop& stop) {
  return stop.kind() == ProgramStop::Kind::kFatal &&
         (stop.errorNumber() == brambledge::kIllegalFunctionCall ||
          stop.errorNumber() == brambledge::kTypeMismatch);
}

void walkAlone(const brambledge::FieldMask& mask, const std::vector<Item>& items) {
  brambledge::MaskWalk walk(mask);
  std::string printed;
  try {
    for (const Item& item : items) {
      if (item.kind == 'T') {
        walk.appendText(printed, item.text);
      } else {
        walk.appendNumber(printed, item.value, item.precision);
      }
    }
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stoppedByMask(stop));
  }
}

void walkOnConsole(const brambledge::FieldMask& mask, const std::vector<Item>& items,
                   brambledge::Channel channel) {
  NoKeys keys;
  brambledge::testing::MemoryPrinterPort printer;
  brambledge::Console console(keys, printer);
  try {
    for (int pass = 0; pass < 2; ++pass) {
      console.beginStatement(channel);
      console.useMask(mask);
      for (const Item& item : items) {
        const auto separator = item.lineEnd ? brambledge::ItemSeparator::kLineEnd
                                            : brambledge::ItemSeparator::kAdjacent;
        if (item.kind == 'T') {
          console.printText(item.text, separator);
        } else {
          console.printNumber(item.value, item.precision, separator);
        }
      }
    }
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stoppedByMask(stop));
  }
  const brambledge::Screen& screen = console.screen();
  FUZZ_CHECK(screen.row() >= 1 && screen.row() <= brambledge::kScrollingRows);
  FUZZ_CHECK(screen.column() >= 1 && screen.column() <= brambledge::kScreenColumns);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brambledge::fuzzing::privateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t maskEnd = std::min(input.find('\n'), input.size());
  const brambledge::FieldMask mask(input.substr(0, maskEnd));
  const std::vector<Item> items = parseItems(input.substr(std::min(maskEnd + 1, input.size())));
  walkAlone(mask, items);
  walkOnConsole(mask, items, brambledge::Channel::kScreen);
  walkOnConsole(mask, items, brambledge::Channel::kPrinter);
  return 0;
}
