// The command lines of the companion commands, read one way for all of them
// with glibc's getopt_long: options before, between or after the operands,
// "--" ending the options, "-oFILE" and "-o FILE", "--output=FILE" and
// "--output FILE", long names shortened while they stay unique. Every
// command takes "-h"/"--help" and "--version", and reports a wrong command
// line as one line on standard error with exit status 2
// (kCommandUsageStatus):
//
//   brambledge-pdf: unknown option --bogus (see brambledge-pdf --help)
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/command_error.h"

namespace brambledge {

// One option a command takes beyond --help and --version.
struct CommandOption {
  const char* longName;             // without the leading "--"
  char shortName = 0;               // 0 when the option has no short form
  const char* valueName = nullptr;  // the value's name in messages; nullptr when it takes none
};

// A wrong command line: the sentence to show after the command's name.
class UsageError : public CommandError {
 public:
  explicit UsageError(std::string sentence)
      : CommandError(Failure{.kind = FailureKind::kUsage, .detail = std::move(sentence)}) {}
};

struct CommandLine {
  enum class Request { kRun, kHelp, kVersion };
  Request request = Request::kRun;
  // The value of each option given, by long name; "" for one without a value.
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> operands;

  // The value given to the option, if it was given.
  std::optional<std::string> value(std::string_view longName) const;
  bool has(std::string_view longName) const { return value(longName).has_value(); }
};

// Reads the arguments after the command's name. "--help" anywhere asks for
// the help text and "--version" for the version, whatever else is there
// (help first when both are). Otherwise throws UsageError on an unknown or
// ambiguous option, a missing value, a value given to an option that takes
// none, or an option given twice.
CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            std::span<const CommandOption> options);

struct CommandDescription {
  const char* name;  // "brambledge-pdf"
  std::span<const CommandOption> options;
  std::string helpText;  // ending in a line end
};

// The version line, "brambledge-pdf (Brambledge) 1.0.0", without a line end.
std::string versionLine(const char* commandName);

// The whole of a command's main: installs the endings on a signal
// (ending_signals.h), reads argv, answers --help and --version on
// standard output, and otherwise runs `work` on the command line and returns
// its exit status. A CommandError from reading or from `work` is reported
// as "NAME: what" with the status of its kind, a usage error ending as
// above; any other exception as "NAME: what" with kCommandFailedStatus.
int runCommand(const CommandDescription& command, int argc, char** argv,
               const std::function<int(const CommandLine&)>& work);

}  // namespace brambledge
