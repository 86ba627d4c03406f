// The command line of brambledge-import:
//   brambledge-import [--rules RULES] [--commodity CODE] [--dry-run]
//                     [--skip-refused] BASE FILE...
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/command_options.h"

namespace brambledge {

struct ImportOptions {
  std::string baseName;
  std::vector<std::string> files;
  // The rules of every bank statement; each FILE's own FILE.rules when not
  // given.
  std::optional<std::string> rules;
  // The ledger's commodity: a journal's amounts in another are refused.
  std::string commodity = "USD";
  bool dryRun = false;
  bool skipRefused = false;
  // A statement whose closing balance is not the books' refuses the import.
  bool reconcile = false;
};

// The options beyond --help and --version.
std::span<const CommandOption> importCommandOptions();

// The import the command line asks for. Throws UsageError without a base
// name or without a file, or on an empty name.
ImportOptions readImportOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string importHelpText();

}  // namespace brambledge
