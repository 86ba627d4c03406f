// The arguments of brambledge-close:
//   brambledge-close [OPTION]... OLD NEW
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brambledge {

struct CloseOptions {
  bool showHelp = false;
  bool showVersion = false;
  std::string oldBase;
  std::string newBase;
  // The opening date as given; the default is worked out from OLD.
  std::optional<std::string> date;
  // The account number text of the retained earnings account, as given.
  std::optional<std::string> retained;
  bool dryRun = false;
  bool strict = false;
};

// Reads the arguments after the command's name, options before, between or
// after the two base names ("--" ends the options). "--help" or "--version"
// asks for that text and nothing else. On an unknown option, an option
// without its value or given twice, a date that is not a date the ledger's
// field holds, or not exactly two base names throws CloseUsageError with a
// one-line message.
CloseOptions parseCloseArguments(const std::vector<std::string>& arguments);

// The help text and the version text, each ending in a line end.
std::string closeHelpText();
std::string closeVersionText();

}  // namespace brambledge
