#include "import_options.h"

#include <algorithm>

#include "shell/ledger_names.h"

namespace brambledge {

namespace {

constexpr CommandOption kImportOptions[] = {{"rules", 'r', "RULES"},
                                            {"commodity", 'c', "CODE"},
                                            {"dry-run", 'n'},
                                            {"skip-refused", 's'},
                                            {"reconcile", 'R'}};

}  // namespace

std::span<const CommandOption> importCommandOptions() { return kImportOptions; }

ImportOptions readImportOptions(const CommandLine& line) {
  if (line.operands.size() < 2) {
    throw UsageError(line.operands.empty()
                         ? "no ledger named: give the base name typed at start-up, then the files"
                         : "no file to import: give one or more after the ledger's base name");
  }
  ImportOptions options;
  options.baseName = std::string(withoutDrive(line.operands.front()));
  if (options.baseName.empty()) throw UsageError("the ledger's base name is empty");
  options.files.assign(line.operands.begin() + 1, line.operands.end());
  if (std::any_of(options.files.begin(), options.files.end(),
                  [](const std::string& file) { return file.empty(); })) {
    throw UsageError("a file's name is empty");
  }
  options.rules = line.value("rules");
  if (options.rules && options.rules->empty()) throw UsageError("the rules file's name is empty");
  if (const auto commodity = line.value("commodity")) {
    if (commodity->empty()) throw UsageError("the commodity is empty");
    options.commodity = *commodity;
  }
  options.dryRun = line.has("dry-run");
  options.skipRefused = line.has("skip-refused");
  options.reconcile = line.has("reconcile");
  return options;
}

std::string importHelpText() {
  return "Usage: brambledge-import [OPTION]... BASE FILE...\n"
         "\n"
         "Appends the transactions of each FILE to the journal of the Brambledge ledger\n"
         "BASE, after its last transaction, in the program's own record form. A FILE\n"
         "ending in .journal, .ledger or .hledger is a plain-text journal (as\n"
         "brambledge-export writes one); any other is a bank statement in CSV, read by\n"
         "the rules in FILE.rules beside it. A row already in the journal, or taken from\n"
         "the same source by an earlier import, is skipped. One refused row refuses the\n"
         "whole import; nothing is written then. Not while Brambledge has BASE open.\n"
         "\n"
         "  -r, --rules=RULES   read every bank statement by the rules in RULES\n"
         "  -c, --commodity=CODE\n"
         "                      the ledger's commodity (USD unless given): a\n"
         "                      journal's amount in another is refused\n"
         "  -n, --dry-run       show what would be added, skipped and refused; write\n"
         "                      nothing\n"
         "  -s, --skip-refused  import the rows that are not refused\n"
         "  -R, --reconcile     refuse the import when a statement's closing balance\n"
         "                      is not the books' balance of its account\n"
         "  -h, --help          show this text\n"
         "      --version       show the version\n"
         "\n"
         "Exit status: 0 when everything was imported, 1 when a row was refused or the\n"
         "import failed, 2 for a wrong command line. The rules language is in\n"
         "brambledge-import(1).\n";
}

}  // namespace brambledge
