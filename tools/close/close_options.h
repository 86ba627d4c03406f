// The command line of brambledge-close:
//   brambledge-close [--date MM/DD/YY] [--retained NN] [--fold NN] [--dry-run] [--strict]
//                    OLD NEW
#pragma once

#include <optional>
#include <span>
#include <string>

#include "common/command_options.h"

namespace brambledge {

struct CloseOptions {
  std::string oldBase;
  std::string newBase;
  // The opening date as given; the default is worked out from OLD.
  std::optional<std::string> date;
  // The account number of the retained earnings account, as given.
  std::optional<std::string> retained;
  // The account number of a capital account closed into it, as given.
  std::optional<std::string> fold;
  bool dryRun = false;
  bool strict = false;
};

// The options beyond --help and --version: -d/--date, -r/--retained, --fold,
// -n/--dry-run, --strict.
std::span<const CommandOption> closeCommandOptions();

// The close the command line asks for. Throws UsageError unless there are
// exactly two base names, neither empty, or when the date is not one that
// reads as a date (MM/DD/YY, as the export reads dates) within the 8
// characters of the journal's date field.
CloseOptions readCloseOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string closeHelpText();

}  // namespace brambledge
