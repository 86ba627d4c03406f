// The command line: the program takes no arguments but the two every
// command answers, --help and --version.
#pragma once

#include <optional>

namespace brambledge {

inline constexpr int kUsageErrorStatus = 2;

// With no arguments, nothing (the program runs). --help prints a short usage
// text and --version the version, each to standard output, and the program
// ends with status 0 (1 when the text cannot be written); any other
// argument is a one-line usage error on standard error and status 2. Touches
// neither the terminal nor any file.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

}  // namespace brambledge
