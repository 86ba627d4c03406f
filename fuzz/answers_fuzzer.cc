// A typed answer line read as text, as a whole number and as a single-
// precision number. Properties: a text answer lies inside the line and an
// unquoted one carries no leading blank, trailing blank or comma; a whole
// number is whole and fits in 16 bits; a single number is a float; the two
// number forms agree on which lines have the form of a number, and a line
// that fits 16 bits also fits single precision.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "private_folder.h"
#include "services/answers.h"

namespace {

using brambledge::AnswerKind;
using brambledge::ParsedAnswer;
using Status = ParsedAnswer::Status;

void checkText(std::string_view line, const ParsedAnswer& answer) {
  FUZZ_CHECK(answer.status != Status::kOverflow);
  if (answer.status != Status::kAccepted) return;
  const std::string& text = answer.text;
  FUZZ_CHECK(text.empty() || line.find(text) != std::string_view::npos);
  const std::size_t start = line.find_first_not_of(" \t\n");
  const bool quoted = start != std::string_view::npos && line[start] == '"';
  if (!quoted && !text.empty()) {
    FUZZ_CHECK(text.find_first_of(" \t\n") != 0);
    FUZZ_CHECK(text.back() != ' ');
    FUZZ_CHECK(text.find(',') == std::string::npos);
  }
  if (quoted) FUZZ_CHECK(text.find('"') == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brambledge::fuzzing::privateFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  checkText(line, brambledge::parseAnswer(line, AnswerKind::kText));

  const ParsedAnswer whole = brambledge::parseAnswer(line, AnswerKind::kInteger);
  const ParsedAnswer single = brambledge::parseAnswer(line, AnswerKind::kSingle);
  FUZZ_CHECK((whole.status == Status::kRedo) == (single.status == Status::kRedo));
  if (whole.status == Status::kAccepted) {
    FUZZ_CHECK(whole.number == std::round(whole.number));
    FUZZ_CHECK(whole.number >= -32768 && whole.number <= 32767);
    FUZZ_CHECK(single.status == Status::kAccepted);
  }
  if (single.status == Status::kAccepted) {
    FUZZ_CHECK(std::isfinite(single.number));
    FUZZ_CHECK(single.number == static_cast<float>(single.number));
    FUZZ_CHECK(std::fabs(single.number) < 0x1p127);
  }
  return 0;
}
