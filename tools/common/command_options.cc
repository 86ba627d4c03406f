#include "common/command_options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/ending_signals.h"
#include "services/exit_statuses.h"

namespace brambledge {
namespace {

// getopt_long's codes for the options that have no short form.
constexpr int kLongOnlyCode = 256;
constexpr char kHelpName[] = "help";
constexpr char kVersionName[] = "version";

int optionCode(std::span<const CommandOption> options, std::size_t index) {
  return options[index].shortName != 0 ? options[index].shortName
                                       : kLongOnlyCode + static_cast<int>(index);
}

// The option getopt_long returned `code` for; nullptr for --help and --version.
const CommandOption* optionOfCode(std::span<const CommandOption> options, int code) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (optionCode(options, i) == code) return &options[i];
  }
  return nullptr;
}

std::string longForm(const char* name) { return std::string("--") + name; }

// The option as the user typed it: "-o" or "--output".
std::string typedOption(const CommandOption& option, bool typedLong) {
  if (typedLong || option.shortName == 0) return longForm(option.longName);
  return std::string("-") + option.shortName;
}

bool isLongForm(const char* argument) { return std::strncmp(argument, "--", 2) == 0; }

// The long names that the typed prefix (after "--", up to any "=") starts.
std::vector<std::string> namesStartedBy(const std::vector<option>& longOptions,
                                        std::string_view typed) {
  std::vector<std::string> names;
  for (const option& known : longOptions) {
    if (known.name != nullptr && std::string_view(known.name).starts_with(typed)) {
      names.push_back(longForm(known.name));
    }
  }
  return names;
}

std::string unknownOptionMessage(const std::vector<option>& longOptions, const char* argument,
                                 int shortCode) {
  if (shortCode != 0) return std::string("unknown option -") + static_cast<char>(shortCode);
  std::string_view typed(argument);
  typed = typed.substr(0, typed.find('='));
  const std::vector<std::string> names = namesStartedBy(longOptions, typed.substr(2));
  if (names.size() < 2) return "unknown option " + std::string(typed);
  std::string message = "ambiguous option " + std::string(typed) + " (";
  for (std::size_t i = 0; i < names.size(); ++i) message += (i > 0 ? ", " : "") + names[i];
  return message + ")";
}

// What getopt_long is given for the options: its short-option text, its
// long-option table, and the code it returns for --version.
struct GetoptTable {
  std::string shortOptions;
  std::vector<option> longOptions;
  int versionCode = 0;
};

GetoptTable getoptTable(std::span<const CommandOption> options) {
  GetoptTable table;
  // A leading ":" makes getopt_long tell a missing value apart and keeps it
  // from printing messages of its own.
  table.shortOptions = ":h";
  for (std::size_t i = 0; i < options.size(); ++i) {
    const int hasValue = options[i].valueName != nullptr ? required_argument : no_argument;
    table.longOptions.push_back({options[i].longName, hasValue, nullptr, optionCode(options, i)});
    if (options[i].shortName != 0) {
      table.shortOptions += options[i].shortName;
      if (hasValue == required_argument) table.shortOptions += ':';
    }
  }
  table.versionCode = kLongOnlyCode + static_cast<int>(options.size());
  table.longOptions.push_back({kHelpName, no_argument, nullptr, 'h'});
  table.longOptions.push_back({kVersionName, no_argument, nullptr, table.versionCode});
  table.longOptions.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// The arguments as an argv of their own, after a command name: getopt_long
// permutes the argv it reads.
class ArgumentVector {
 public:
  explicit ArgumentVector(const std::vector<std::string>& arguments) : copies_(arguments) {
    copies_.insert(copies_.begin(), "command");
    for (std::string& copy : copies_) pointers_.push_back(copy.data());
    pointers_.push_back(nullptr);
  }
  // The pointers point into the copies.
  ArgumentVector(const ArgumentVector&) = delete;
  ArgumentVector& operator=(const ArgumentVector&) = delete;

  int argc() const { return static_cast<int>(copies_.size()); }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> copies_;
  std::vector<char*> pointers_;
};

// The message for an error getopt_long reported (code ':' or '?') about
// `argument`; nothing when there is none to give.
std::optional<std::string> getoptError(int code, const char* argument,
                                       std::span<const CommandOption> options,
                                       const GetoptTable& table) {
  if (code == ':') {
    const CommandOption* wanting = optionOfCode(options, optopt);
    if (wanting == nullptr) return std::nullopt;
    return typedOption(*wanting, isLongForm(argument)) + " needs " + wanting->valueName;
  }
  // optopt is 0 for an unknown or ambiguous long option, the code of a known
  // one given a value it does not take, or the unknown letter.
  const bool knownCode =
      optopt == 'h' || optopt == table.versionCode || optionOfCode(options, optopt) != nullptr;
  if (knownCode) {
    return std::string(argument).substr(0, std::string_view(argument).find('=')) +
           " takes no value";
  }
  return unknownOptionMessage(table.longOptions, argument, optopt);
}

// The options read so far, and the first error among them.
struct OptionsRead {
  CommandLine line;
  bool help = false;
  bool version = false;
  std::optional<std::string> firstError;

  void refuse(std::string message) {
    if (!firstError) firstError = std::move(message);
  }
};

// Takes the option getopt_long returned `code` for, typed as `argument`.
void takeOption(OptionsRead& read, int code, const char* argument, bool typedLong,
                std::span<const CommandOption> options, const GetoptTable& table) {
  if (code == 'h') {
    read.help = true;
  } else if (code == table.versionCode) {
    read.version = true;
  } else if (code == ':' || code == '?') {
    if (std::optional<std::string> message = getoptError(code, argument, options, table)) {
      read.refuse(std::move(*message));
    }
  } else if (const CommandOption* given = optionOfCode(options, code)) {
    if (read.line.has(given->longName)) {
      read.refuse(typedOption(*given, typedLong) + " is given twice");
    } else {
      read.line.options.emplace_back(given->longName, optarg != nullptr ? optarg : "");
    }
  }
}

// Help before the version, either before any error.
CommandLine finished(OptionsRead read) {
  if (read.help) {
    read.line.request = CommandLine::Request::kHelp;
  } else if (read.version) {
    read.line.request = CommandLine::Request::kVersion;
  } else if (read.firstError) {
    throw UsageError(*read.firstError);
  }
  return std::move(read.line);
}

}  // namespace

std::optional<std::string> CommandLine::value(std::string_view longName) const {
  for (const auto& [name, value] : options) {
    if (name == longName) return value;
  }
  return std::nullopt;
}

CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            std::span<const CommandOption> options) {
  const GetoptTable table = getoptTable(options);
  ArgumentVector argv(arguments);
  OptionsRead read;
  optind = 0;  // glibc: start afresh, whatever an earlier call left
  opterr = 0;
  int longIndex = -1;  // set by getopt_long when it takes a long option
  for (int code; (code = getopt_long(argv.argc(), argv.argv(), table.shortOptions.c_str(),
                                     table.longOptions.data(), &longIndex)) != -1;
       longIndex = -1) {
    // The argument an error is about: getopt_long has stepped past it.
    takeOption(read, code, argv.argv()[optind - 1], longIndex >= 0, options, table);
  }
  for (int i = optind; i < argv.argc(); ++i) read.line.operands.push_back(argv.argv()[i]);
  return finished(std::move(read));
}

std::string versionLine(const char* commandName) {
  return std::string(commandName) + " (Brambledge) " + BRAMBLEDGE_VERSION;
}

int runCommand(const CommandDescription& command, int argc, char** argv,
               const std::function<int(const CommandLine&)>& work) {
  installEndingSignals();
  try {
    const CommandLine line =
        readCommandLine(std::vector<std::string>(argv + 1, argv + argc), command.options);
    if (line.request == CommandLine::Request::kRun) return work(line);
    const std::string text = line.request == CommandLine::Request::kHelp
                                 ? command.helpText
                                 : versionLine(command.name) + "\n";
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      throw systemFailure(FailureKind::kCannotWrite, {}, errno);
    }
    return kCommandDoneStatus;
  } catch (const CommandError& error) {
    if (error.kind() == FailureKind::kUsage) {
      std::fprintf(stderr, "%s: %s (see %s --help)\n", command.name, error.what(), command.name);
    } else {
      std::fprintf(stderr, "%s: %s\n", command.name, error.what());
    }
    return error.exitStatus();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", command.name, error.what());
    return kCommandFailedStatus;
  }
}

}  // namespace brambledge
