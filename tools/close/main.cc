// brambledge-close: a Brambledge ledger's year closed into a new ledger that
// opens with its closing balances.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "close_command.h"
#include "close_options.h"
#include "common/command_error.h"
#include "common/command_options.h"
#include "services/exit_statuses.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-close", brambledge::closeCommandOptions(), brambledge::closeHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::CloseOptions options = brambledge::readCloseOptions(line);
    std::vector<std::string> uncarried;
    const auto tellUncarried = [&] {
      for (const std::string& item : uncarried) {
        std::fprintf(stderr, "brambledge-close: %s\n", item.c_str());
      }
    };
    // A new ledger that a stopped run left half made is mended first: a
    // run stopped while naming its files had written and proven it, so the
    // close is done; one stopped before leaves only files to remove.
    if (!options.dryRun) {
      if (const auto mended = brambledge::mendNewLedger(options, brambledge::systemFileSeam())) {
        std::fprintf(stderr, "brambledge-close: %s\n", mended->message.c_str());
        if (mended->what == brambledge::MendedLedger::kFinished)
          return brambledge::kCommandDoneStatus;
      }
    }
    std::string report;
    try {
      report = brambledge::closeLedger(options, brambledge::systemFileSeam(), uncarried);
    } catch (const brambledge::CommandError&) {
      tellUncarried();
      throw;
    }
    tellUncarried();
    if (std::fputs(report.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      throw brambledge::systemFailure(brambledge::FailureKind::kCannotWrite, {}, errno,
                                      options.dryRun ? "" : "the new ledger is written");
    }
    return brambledge::kCommandDoneStatus;
  });
}
