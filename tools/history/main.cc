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
    // The list goes out line by line as the history is read.
    const auto out = [](std::string_view text) {
      if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
        throw brambledge::HistoryError("cannot write to standard output");
      }
    };
    const int status = brambledge::runHistory(options, brambledge::systemFileSeam(), out);
    if (std::fflush(stdout) != 0) {
      throw brambledge::HistoryError("cannot write to standard output");
    }
    return status;
  });
}
