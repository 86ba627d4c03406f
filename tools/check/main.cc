// brambledge-check: every doubtful figure in a ledger's books named by its
// record, the unbalanced sheet explained.
#include <cstdio>

#include "check_command.h"
#include "common/command_error.h"
#include "common/command_options.h"
#include "services/exit_statuses.h"
#include "services/file_seam.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-check", brambledge::checkCommandOptions(), brambledge::checkHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::CheckOptions options = brambledge::readCheckOptions(line);
    // readCheckOptions stands outside the try, so what it throws passes on to runCommand. A
    // CommandError from the check itself ends here, as one line on standard error and a status
    // that the lambda returns in place of the one from runCheck.
    try {
      return brambledge::runCheck(options, brambledge::systemFileSeam());
    } catch (const brambledge::CommandError& error) {
      std::fprintf(stderr, "brambledge-check: %s\n", error.what());
      return brambledge::kCheckNotCheckedStatus;
    }
  });
}
