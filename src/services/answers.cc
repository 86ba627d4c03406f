/*
 * Turns one typed line into a text or a number, or into a status that tells the caller to ask
 * again. Nothing is thrown for a bad answer here; the caller decides what to show.
 */
#include "services/answers.h"

#include <cmath>

#include "services/numbers.h"

namespace brambledge {

namespace {

bool onlyBlanks(std::string_view text) { return text.find_first_not_of(' ') == text.npos; }

ParsedAnswer textAnswer(std::string_view line) {
  ParsedAnswer answer;
  std::size_t start = line.find_first_not_of(" \t\n");
  if (start == line.npos) return answer;
  line.remove_prefix(start);
  if (line.front() == '"') {
    std::size_t close = line.find('"', 1);
    // For "AB" the closing quote is at 3, so two characters are taken. Commas between quotes are
    // kept, and without a closing quote the rest of the line is the answer.
    answer.text = std::string(line.substr(1, close == line.npos ? line.npos : close - 1));
    if (close != line.npos && !onlyBlanks(line.substr(close + 1))) {
      answer.status = ParsedAnswer::Status::kRedo;
    }
    return answer;
  }
  if (line.find(',') != line.npos) {
    answer.status = ParsedAnswer::Status::kRedo;
    return answer;
  }
  std::size_t end = line.find_last_not_of(' ');
  answer.text = std::string(line.substr(0, end + 1));
  return answer;
}

ParsedAnswer numberAnswer(std::string_view line, AnswerKind kind) {
  ParsedAnswer answer;
  NumberScan scan = scanNumber(line);
  // Tested before the range, so a number that is both too large and followed by other characters
  // gives kRedo.
  if (!onlyBlanks(line.substr(scan.end))) {
    answer.status = ParsedAnswer::Status::kRedo;
    return answer;
  }
  if (scan.overflow) {
    answer.status = ParsedAnswer::Status::kOverflow;
    return answer;
  }
  if (kind == AnswerKind::kInteger) {
    double rounded = std::round(scan.value);  // halves away from zero
    // Tested after rounding: 32767.4 becomes 32767 and passes, while 32767.5 becomes 32768 and
    // overflows.
    if (rounded < -32768 || rounded > 32767) {
      answer.status = ParsedAnswer::Status::kOverflow;
      return answer;
    }
    answer.number = rounded;
    return answer;
  }
  float single = static_cast<float>(scan.value);
  if (std::isinf(single) || std::fabs(single) >= 0x1p127f) {
    answer.status = ParsedAnswer::Status::kOverflow;
    return answer;
  }
  // A magnitude below 2 to the power -128 becomes zero instead of an error.
  answer.number = std::fabs(single) < 0x1p-128f ? 0.0 : single;
  return answer;
}

}  // namespace

ParsedAnswer parseAnswer(std::string_view line, AnswerKind kind) {
  if (kind == AnswerKind::kText) return textAnswer(line);
  return numberAnswer(line, kind);
}

}  // namespace brambledge
