// Turning a typed answer line into the answer asked for.
#pragma once

#include <string>
#include <string_view>

namespace brambledge {

enum class AnswerKind { kText, kInteger, kSingle };

struct ParsedAnswer {
  enum class Status { kAccepted, kRedo, kOverflow };
  Status status = Status::kAccepted;
  std::string text;   // kText
  double number = 0;  // kInteger (a whole number) and kSingle (a single-precision value)
};

// kText: leading blanks, tabs and line feeds skipped; a double-quoted answer
// runs to the next quote or the line's end and may be followed by blanks
// only; otherwise the answer runs to the end of the line, loses its trailing
// blanks, and a comma anywhere asks for the line again (kRedo).
// kInteger, kSingle: a number by the text-to-number rule followed by blanks
// only; an empty line is 0. kRedo when something else follows, kOverflow when
// the number is out of range (an integer outside -32768 to 32767 after
// rounding halves away from zero, or a value beyond the numeric range).
ParsedAnswer parseAnswer(std::string_view line, AnswerKind kind);

}  // namespace brambledge
