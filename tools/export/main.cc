// brambledge-export: a Brambledge ledger's books for the plain-text
// accounting tools.
#include <cstdio>
#include <string>

#include "common/command_options.h"
#include "export_command.h"
#include "export_options.h"
#include "services/exit_statuses.h"
#include "services/fatal.h"
#include "unreadable_dates.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-export", brambledge::exportCommandOptions(), brambledge::exportHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::ExportOptions options = brambledge::readExportOptions(line);
    try {
      // The summary goes to standard error, as the export itself may be on standard output; the
      // status is still kCommandDoneStatus.
      if (const auto summary = brambledge::exportLedger(options, brambledge::systemFileSeam())) {
        std::fprintf(stderr, "brambledge-export: %s\n", summary->c_str());
      }
    } catch (const brambledge::UnreadableDates& unreadable) {
      // The exception's own message gives only their number, so the transactions are named here
      // before it goes on to runCommand.
      for (const std::string& transaction : unreadable.transactions()) {
        std::fprintf(stderr, "brambledge-export: %s\n", transaction.c_str());
      }
      throw;
    } catch (const brambledge::ProgramStop& stop) {
      // options is made outside the try block so that its base name is there for this message.
      throw brambledge::ledgerUnreadable(options.baseName, stop);
    }
    return brambledge::kCommandDoneStatus;
  });
}
