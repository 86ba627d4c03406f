// brambledge-history: a Brambledge ledger's history of changes listed,
// verified, undone, or the ledger written as it stood before a change.
#include <cerrno>
#include <cstdio>

#include "common/command_error.h"
#include "common/command_options.h"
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
        throw brambledge::systemFailure(brambledge::FailureKind::kCannotWrite, "", errno);
      }
    };
    try {
      const int status = brambledge::runHistory(options, brambledge::systemFileSeam(), out);
      if (std::fflush(stdout) != 0) {
        throw brambledge::systemFailure(brambledge::FailureKind::kCannotWrite, "", errno);
      }
      return status;
    } catch (const brambledge::CommandError& error) {
      std::fprintf(stderr, "brambledge-history: %s\n", error.what());
      return brambledge::historyFailureStatus(error);
    }
  });
}
