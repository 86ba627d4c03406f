// The command line: the program takes no arguments but the two every
// command answers, --help (or -h) and --version.
#pragma once

#include <optional>

#include "services/exit_statuses.h"

namespace brambledge {

// With no arguments, nothing (the program runs). --help or -h prints a short
// usage text and --version the version line, "brambledge (Brambledge)
// 1.0.0", each to standard output, and the program ends with status 0 (1
// when the text cannot be written); any other argument is a one-line usage
// error on standard error and status 2. Touches
// neither the terminal nor any file.
std::optional<int> answerCommandLine(int argc, const char* const* argv);

}  // namespace brambledge
