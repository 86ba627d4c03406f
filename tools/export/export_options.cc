#include "export_options.h"

#include <string_view>

#include "export_error.h"

namespace brambledge {

namespace {

ExportFormat formatNamed(std::string_view name) {
  if (name == "ledger") return ExportFormat::kLedger;
  if (name == "beancount") return ExportFormat::kBeancount;
  if (name == "csv") return ExportFormat::kCsv;
  throw ExportError("unknown format \"" + std::string(name) +
                    "\": choose ledger, beancount or csv");
}

}  // namespace

ExportOptions parseExportArguments(const std::vector<std::string>& arguments) {
  ExportOptions options;
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.showHelp = true;
      return options;
    }
  }
  bool formatGiven = false;
  const auto setFormat = [&](std::string_view name) {
    if (formatGiven) throw ExportError("--format given twice");
    options.format = formatNamed(name);
    formatGiven = true;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--format") {
      if (!hasValue) throw ExportError("--format needs a format: ledger, beancount or csv");
      setFormat(arguments[++i]);
    } else if (argument.starts_with("--format=")) {
      setFormat(std::string_view(argument).substr(9));
    } else if (argument == "-o") {
      if (!hasValue) throw ExportError("-o needs the name of the file to write");
      if (options.output) throw ExportError("-o given twice");
      options.output = arguments[++i];
    } else if (argument.size() > 1 && argument.starts_with('-')) {
      throw ExportError("unknown option \"" + argument + "\" (see --help)");
    } else if (!options.baseName.empty()) {
      throw ExportError("one ledger at a time: \"" + options.baseName + "\" and \"" + argument +
                        "\" given");
    } else {
      options.baseName = argument;
    }
  }
  if (options.baseName.empty()) {
    throw ExportError("no ledger named: give the base name typed at start-up (see --help)");
  }
  return options;
}

std::string exportHelpText() {
  return "Usage: brambledge-export BASENAME [--format ledger|beancount|csv] [-o OUT]\n"
         "\n"
         "Writes the books of the Brambledge ledger BASENAME (the files BASENAME,\n"
         "BASENAMEA and BASENAMEN) in a plain-text accounting format, to standard\n"
         "output or to the file OUT. The ledger is only read, and not while\n"
         "Brambledge has it open.\n"
         "\n"
         "  --format ledger     a journal for ledger and hledger (the default)\n"
         "  --format beancount  a beancount file\n"
         "  --format csv        one row per transaction, with a header row\n"
         "  -o OUT              write to OUT instead of standard output\n"
         "\n"
         "Records that cannot be exported as they stand go out all the same, with\n"
         "their original text in a comment; a summary line on standard error\n"
         "counts them.\n";
}

}  // namespace brambledge
