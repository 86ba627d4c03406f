#include "command_options.h"

#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "ending_signals.h"

namespace brambledge {
namespace {

// getopt_long's codes for the options that have no short form.
constexpr int kLongOnlyCode = 256;
constexpr char kHelpName[] = "help";
constexpr char kVersionName[] = "version";

int optionCode(std::span<const OptionSpec> options, std::size_t index) {
  return options[index].shortName != 0 ? options[index].shortName
                                       : kLongOnlyCode + static_cast<int>(index);
}

// The option getopt_long returned `code` for; nullptr for --help and --version.
const OptionSpec* optionOfCode(std::span<const OptionSpec> options, int code) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (optionCode(options, i) == code) return &options[i];
  }
  return nullptr;
}

std::string longForm(const char* name) { return std::string("--") + name; }

// The option as the user typed it: "-o" or "--output".
std::string typedOption(const OptionSpec& option, bool typedLong) {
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

}  // namespace

std::optional<std::string> CommandLine::value(std::string_view longName) const {
  for (const auto& [name, value] : options) {
    if (name == longName) return value;
  }
  return std::nullopt;
}

CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            std::span<const OptionSpec> options) {
  // A leading ":" makes getopt_long tell a missing value apart and keeps it
  // from printing messages of its own.
  std::string shortOptions = ":h";
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const int hasValue = options[i].valueName != nullptr ? required_argument : no_argument;
    longOptions.push_back({options[i].longName, hasValue, nullptr, optionCode(options, i)});
    if (options[i].shortName != 0) {
      shortOptions += options[i].shortName;
      if (hasValue == required_argument) shortOptions += ':';
    }
  }
  const int versionCode = kLongOnlyCode + static_cast<int>(options.size());
  longOptions.push_back({kHelpName, no_argument, nullptr, 'h'});
  longOptions.push_back({kVersionName, no_argument, nullptr, versionCode});
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // getopt_long permutes its argv, so it works on a copy.
  std::vector<std::string> copies(arguments);
  copies.insert(copies.begin(), "command");
  std::vector<char*> argv;
  for (std::string& copy : copies) argv.push_back(copy.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  CommandLine line;
  bool help = false;
  bool version = false;
  std::optional<std::string> firstError;
  const auto refuse = [&](std::string message) {
    if (!firstError) firstError = std::move(message);
  };
  optind = 0;  // glibc: start afresh, whatever an earlier call left
  opterr = 0;
  int longIndex = -1;  // set by getopt_long when it takes a long option
  for (int code; (code = getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(),
                                     &longIndex)) != -1;
       longIndex = -1) {
    // The argument an error is about: getopt_long has stepped past it.
    const char* argument = argv[optind - 1];
    const OptionSpec* given = optionOfCode(options, code);
    if (code == 'h') {
      help = true;
    } else if (code == versionCode) {
      version = true;
    } else if (code == ':') {
      const OptionSpec* wanting = optionOfCode(options, optopt);
      if (wanting != nullptr) {
        refuse(typedOption(*wanting, isLongForm(argument)) + " needs " + wanting->valueName);
      }
    } else if (code == '?') {
      // optopt is 0 for an unknown or ambiguous long option, the code of a
      // known one given a value it does not take, or the unknown letter.
      const bool knownCode =
          optopt == 'h' || optopt == versionCode || optionOfCode(options, optopt) != nullptr;
      if (knownCode) {
        refuse(std::string(argument).substr(0, std::string_view(argument).find('=')) +
               " takes no value");
      } else {
        refuse(unknownOptionMessage(longOptions, argument, optopt));
      }
    } else if (given != nullptr) {
      if (line.has(given->longName)) {
        refuse(typedOption(*given, longIndex >= 0) + " is given twice");
      } else {
        line.options.emplace_back(given->longName, optarg != nullptr ? optarg : "");
      }
    }
  }
  for (int i = optind; i < argc; ++i) line.operands.push_back(argv[i]);
  if (help) {
    line.request = CommandLine::Request::kHelp;
  } else if (version) {
    line.request = CommandLine::Request::kVersion;
  } else if (firstError) {
    throw UsageError(*firstError);
  }
  return line;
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
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", command.name,
                   std::strerror(errno));
      return 1;
    }
    return 0;
  } catch (const UsageError& error) {
    std::fprintf(stderr, "%s: %s (see %s --help)\n", command.name, error.what(), command.name);
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", command.name, error.what());
    return 1;
  }
}

}  // namespace brambledge
