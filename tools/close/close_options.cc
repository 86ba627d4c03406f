/*
 * Lists the command's own options and turns a parsed command line into a CloseOptions, throwing
 * UsageError when its form is wrong. The checks cover the number of operands, empty base names and
 * whether a date reads as one. Account numbers pass through as typed, since only the chart can
 * tell whether they name an account; retainedEarnings settles that.
 */
#include "close_options.h"

#include "common/ledger_date.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

// The long names are the keys readCloseOptions asks for, and closeHelpText spells them out again
// by hand, so a renamed or added option has to change in all three places.
constexpr CommandOption kCloseOptions[] = {{"date", 'd', "MM/DD/YY"},
                                           {"retained", 'r', "NN"},
                                           {"fold", 0, "NN"},
                                           {"dry-run", 'n'},
                                           {"strict"}};

}  // namespace

std::span<const CommandOption> closeCommandOptions() { return kCloseOptions; }

CloseOptions readCloseOptions(const CommandLine& line) {
  if (line.operands.size() != 2) {
    throw UsageError("give two ledgers, OLD and NEW: " + std::to_string(line.operands.size()) +
                     " given");
  }
  CloseOptions options;
  // OLD is tested for emptiness after withoutDrive, so an operand which that call strips to
  // nothing is refused below; NEW is kept as typed.
  options.oldBase = std::string(withoutDrive(line.operands[0]));
  options.newBase = line.operands[1];
  if (options.oldBase.empty() || options.newBase.empty()) {
    throw UsageError("a ledger's base name is empty");
  }
  options.date = line.value("date");
  // The width counts as well as the reading, because the text has to fit the journal's date field:
  // 1/1/2000 fills its 8 characters, while 01/01/2000 with 10 is refused however it reads.
  if (options.date && (options.date->size() > kDateField.width || !readLedgerDate(*options.date))) {
    throw UsageError("the date \"" + *options.date +
                     "\" is not a date of at most 8 characters such as 01/01/84");
  }
  options.retained = line.value("retained");
  options.fold = line.value("fold");
  options.dryRun = line.has("dry-run");
  options.strict = line.has("strict");
  return options;
}

std::string closeHelpText() {
  return "Usage: brambledge-close [OPTION]... OLD NEW\n"
         "\n"
         "Closes the year of the Brambledge ledger OLD into the new ledger NEW: NEW gets\n"
         "OLD's chart of accounts and company name, and a journal of opening transactions\n"
         "that carry every asset, liability and capital balance, the year's net income\n"
         "going to retained earnings. NEW is checked against OLD's balance sheet with the\n"
         "program's own reports before it is put in place; OLD is only read.\n"
         "\n"
         "  -d, --date=MM/DD/YY  the opening transactions' date (the first of January\n"
         "                       after OLD's latest date unless given)\n"
         "  -r, --retained=NN    the capital account that takes the net income (needed\n"
         "                       when the chart has more than one capital account)\n"
         "      --fold=NN        close the capital account NN (owner's drawings) into\n"
         "                       the retained earnings account instead of carrying it\n"
         "  -n, --dry-run        show the opening transactions and the summary, write\n"
         "                       nothing\n"
         "      --strict         refuse to close when OLD holds anything that cannot be\n"
         "                       carried\n"
         "  -h, --help           show this text\n"
         "      --version        show the version\n";
}

}  // namespace brambledge
