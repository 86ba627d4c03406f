// brambledge-history: a Brambledge ledger's history of changes listed,
// verified, undone, or the ledger written as it stood before a change.
#include <cstdio>

#include "common/command_options.h"
#include "common/history_error.h"
#include "history_command.h"
#include "history_options.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-history", brambledge::historyCommandOptions(), brambledge::historyHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::HistoryOptions options = brambledge::readHistoryOptions(line);
    const brambledge::HistoryResult result =
        brambledge::runHistory(options, brambledge::systemFileSeam());
    if (std::fputs(result.text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      throw brambledge::HistoryError("cannot write to standard output");
    }
    return result.status;
  });
}
