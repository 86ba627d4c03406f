/*
 * Answers the command line before the program proper runs: a status to end with, or nothing when
 * there are no arguments and the program should go on.
 */
#include "services/command_line.h"

#include <cstdio>
#include <string_view>

namespace brambledge {

namespace {

constexpr std::string_view kUsage =
    "Usage: brambledge [-h | --help | --version]\n"
    "Keeps the books of a small business in a terminal of 80x25. Start it in\n"
    "the folder that holds the ledger files and answer its prompts: a ledger's\n"
    "base name at WHAT IS FILE NUMBER?, then the date. Letters arrive in upper\n"
    "case (F12 lets lower case through); PgUp and PgDn show what scrolled away.\n"
    "When standard input or output is not a terminal, the keys are read from\n"
    "standard input as they come (no upper case) and the screen is written to\n"
    "standard output as text lines.\n"
    "See brambledge(1).\n";

constexpr std::string_view kVersion = "brambledge (Brambledge) " BRAMBLEDGE_VERSION "\n";

int printed(std::string_view text) {
  // The write result is taken first so that the flush below runs even after a short write. Output
  // may sit in the buffer, so a full device can show up only at the flush.
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written ? kNormalEndStatus : kFatalStopStatus;
}

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return std::nullopt;
  const std::string_view argument = argv[1];
  const bool help = argument == "-h" || argument == "--help";
  const bool version = argument == "--version";
  if (argc == 2 && help) return printed(kUsage);
  if (argc == 2 && version) return printed(kVersion);
  // Names the argument that does not belong: for "--help extra" that is "extra", for "foo bar" it
  // is "foo". A second argument must exist in the first case, since a lone help or version has
  // already returned.
  std::fprintf(
      stderr, "brambledge: unexpected argument '%s'; usage: brambledge [-h | --help | --version]\n",
      help || version ? argv[2] : argv[1]);
  return kUsageErrorStatus;
}

}  // namespace brambledge
