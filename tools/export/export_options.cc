/*
 * Defines the command's options and turns a parsed command line into ExportOptions, throwing
 * UsageError at the first thing wrong. The option table is handed out for the parsing, and the
 * values are then looked up by the same long names. Options not given keep the defaults set in
 * ExportOptions. The values are checked for their form only, not for whether the ledger or the
 * output file exists.
 */
#include "export_options.h"

#include <algorithm>
#include <string_view>

#include "shell/ledger_names.h"

namespace brambledge {

namespace {

// 0 stands for no one-letter form and nullptr for an option without a value. The names must match
// those that readExportOptions asks for.
constexpr CommandOption kExportOptions[] = {{"format", 0, "FORMAT"},
                                            {"commodity", 0, "CODE"},
                                            {"output", 'o', "OUT"},
                                            {"replace-unreadable-dates", 0, nullptr}};

// The match is exact, so "CSV" is refused.
ExportFormat formatNamed(std::string_view name) {
  if (name == "ledger") return ExportFormat::kLedger;
  if (name == "beancount") return ExportFormat::kBeancount;
  if (name == "csv") return ExportFormat::kCsv;
  throw UsageError("unknown format \"" + std::string(name) + "\": choose ledger, beancount or csv");
}

// Only ASCII capitals count: "USD" passes, while "usd", "US1" and "U" do not.
bool isCommodityCode(std::string_view code) {
  return code.size() >= 2 && code.size() <= 24 &&
         std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

}  // namespace

// The span points into a constant of static lifetime, so it stays valid for the caller.
std::span<const CommandOption> exportCommandOptions() { return kExportOptions; }

ExportOptions readExportOptions(const CommandLine& line) {
  ExportOptions options;
  if (line.operands.empty()) {
    throw UsageError("no ledger named: give the base name typed at start-up");
  }
  if (line.operands.size() > 1) {
    throw UsageError("one ledger at a time: \"" + line.operands[0] + "\" and \"" +
                     line.operands[1] + "\" given");
  }
  options.baseName = std::string(withoutDrive(line.operands.front()));
  // Tested after withoutDrive, so that an operand with nothing left is refused like an empty one.
  if (options.baseName.empty()) throw UsageError("the ledger's base name is empty");
  if (const auto format = line.value("format")) options.format = formatNamed(*format);
  if (const auto commodity = line.value("commodity")) {
    if (!isCommodityCode(*commodity)) {
      throw UsageError("the commodity \"" + *commodity +
                       "\" is not 2 to 24 capital letters A to Z");
    }
    options.commodity = *commodity;
  }
  if (const auto output = line.value("output")) {
    if (output->empty()) throw UsageError("the file's name after -o is empty");
    options.output = *output;
  }
  options.replaceUnreadableDates = line.has("replace-unreadable-dates");
  return options;
}

// The options, the default format and the default commodity are written out by hand here, so a
// change to kExportOptions or to a default needs one here too.
std::string exportHelpText() {
  return "Usage: brambledge-export [--format FORMAT] [--commodity CODE] [-o OUT] BASENAME\n"
         "\n"
         "Writes the books of the Brambledge ledger BASENAME (the files BASENAME,\n"
         "BASENAMEA and BASENAMEN) in a plain-text accounting format, to standard\n"
         "output or to the file OUT. The ledger is only read, and not while\n"
         "Brambledge has it open.\n"
         "\n"
         "      --format=ledger     a journal for ledger and hledger (the default)\n"
         "      --format=beancount  a beancount file\n"
         "      --format=csv        one row per transaction, with a header row\n"
         "      --commodity=CODE    the commodity of every amount (USD unless given)\n"
         "  -o, --output=OUT        write to OUT instead of standard output\n"
         "      --replace-unreadable-dates\n"
         "                          give a transaction whose date cannot be read the\n"
         "                          date of the transaction before it, and export\n"
         "  -h, --help              show this text\n"
         "      --version           show the version\n"
         "\n"
         "A date that cannot be read stops the export, naming each transaction,\n"
         "unless --replace-unreadable-dates is given. Other records that cannot be\n"
         "exported as they stand go out all the same, with their original text in a\n"
         "comment; then a line on standard error counts them.\n";
}

}  // namespace brambledge
