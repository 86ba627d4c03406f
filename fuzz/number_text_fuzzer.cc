// The text-to-number rule over any text, and the plain number text of what
// it reads. Properties: the scan ends inside the text and before its first
// zero byte; a value read is finite and inside the range, or the scan says
// overflow; textToNumber and roundToInteger stop with "Overflow" exactly when
// they should; the number text of a value reads back, whole, as nearly the
// same value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "private_folder.h"
#include "services/fatal.h"
#include "services/numbers.h"

namespace {

using brambledge::Precision;
using brambledge::ProgramStop;

bool stopsWithOverflow(auto call) {
  try {
    call();
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.kind() == ProgramStop::Kind::kFatal);
    FUZZ_CHECK(stop.errorNumber() == brambledge::kOverflow);
    return true;
  }
  return false;
}

// The number text of `value` is a sign place and a number that reads back
// to within the precision's last digit.
void checkNumberText(double value, Precision precision) {
  const std::string text = brambledge::numberText(value, precision);
  FUZZ_CHECK(text.size() >= 2 && (text[0] == ' ' || text[0] == '-'));
  FUZZ_CHECK((text[0] == '-') == (value < 0));
  const brambledge::NumberScan back = brambledge::scanNumber(text);
  FUZZ_CHECK(back.end == text.size());
  if (back.overflow) {
    // Seven digits of the largest single values round up to 1.701412E+38,
    // just past the range's top of 2^127.
    FUZZ_CHECK(precision == Precision::kSingle && std::fabs(value) >= 1.7014115e38);
    return;
  }
  const double tolerance = precision == Precision::kSingle ? 1e-6 : 1e-15;
  FUZZ_CHECK(std::fabs(back.value - value) <= tolerance * std::fabs(value));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brambledge::fuzzing::privateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const brambledge::NumberScan scan = brambledge::scanNumber(text);
  FUZZ_CHECK(scan.end <= text.find('\0'));
  FUZZ_CHECK(scan.end <= text.size());
  FUZZ_CHECK(std::isfinite(scan.value));
  if (scan.overflow) {
    FUZZ_CHECK(scan.value == 0);
  } else {
    const double magnitude = std::fabs(scan.value);
    FUZZ_CHECK(magnitude < 0x1p127 && (magnitude == 0 || magnitude >= 0x1p-128));
  }

  double value = 0;
  const bool overflowed = stopsWithOverflow([&] { value = brambledge::textToNumber(text); });
  FUZZ_CHECK(overflowed == scan.overflow);
  if (overflowed) return 0;
  FUZZ_CHECK(value == scan.value);

  checkNumberText(value, Precision::kDouble);
  float single = 0;
  if (!stopsWithOverflow([&] { single = brambledge::roundToSingle(value); })) {
    checkNumberText(single, Precision::kSingle);
  }

  std::int16_t whole = 0;
  const bool outside = !(value > -32768.5 && value < 32767.5);
  FUZZ_CHECK(stopsWithOverflow([&] { whole = brambledge::roundToInteger(value); }) == outside);
  if (!outside) FUZZ_CHECK(whole == std::round(value));
  return 0;
}
