// brambledge-check: every finding of one or more ledgers, one line each,
// then a line that counts them per ledger.
#pragma once

#include <string>
#include <vector>

#include "common/command_options.h"
#include "services/file_seam.h"

namespace brambledge {

struct CheckOptions {
  // As given, a drive letter and colon in front dropped; none: every
  // ledger of the working folder.
  std::vector<std::string> baseNames;
  bool quiet = false;  // the findings only, no count line
};

// The options beyond --help and --version: -q/--quiet.
std::span<const CommandOption> checkCommandOptions();

// The check the command line asks for. Throws UsageError on an empty base
// name (B: alone included).
CheckOptions readCheckOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string checkHelpText();

// Checks each ledger in turn: its findings on standard output as
// "BASE: WHERE: WHAT", a ledger that cannot be checked as one line on
// standard error, then (unless quiet) the count line. Without base names,
// every ledger in the working folder in name order, and under the name of
// each ledger that is not there the files a stopped command left for it.
// Returns the exit status (exit_statuses.h): kCommandDoneStatus when
// nothing is found, kCheckFoundStatus when anything is,
// kCheckNotCheckedStatus when a ledger could not be checked (missing, open
// in the program, not to be read); the other ledgers are checked. Throws
// CommandError for a folder without a ledger or output that cannot be
// written.
int runCheck(const CheckOptions& options, FileSeam& seam);

}  // namespace brambledge
