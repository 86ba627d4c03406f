// brambledge-import: bank statements and plain-text journals into a
// Brambledge ledger's journal, never twice, all or nothing.
#include <cerrno>
#include <cstdio>

#include "common/command_error.h"
#include "common/command_options.h"
#include "import_command.h"
#include "import_options.h"
#include "services/exit_statuses.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-import", brambledge::importCommandOptions(), brambledge::importHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::ImportOptions options = brambledge::readImportOptions(line);
    const brambledge::ImportOutcome outcome =
        brambledge::importFiles(options, brambledge::systemFileSeam());
    // The report may still sit in stdout's buffer, so it takes the flush to show a failed write.
    // The import has already run by then: this failure concerns its report.
    if (std::fputs(outcome.report.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      throw brambledge::systemFailure(brambledge::FailureKind::kCannotWrite, "", errno);
    }
    // An incomplete outcome has its report printed as well; the exit status tells a calling script
    // which it was.
    return outcome.complete ? brambledge::kCommandDoneStatus : brambledge::kCommandFailedStatus;
  });
}
