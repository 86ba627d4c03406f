// brambledge-import: bank statements and plain-text journals into a
// Brambledge ledger's journal, never twice, all or nothing.
#include <cstdio>

#include "common/command_options.h"
#include "import_command.h"
#include "import_error.h"
#include "import_options.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-import", brambledge::importCommandOptions(), brambledge::importHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::ImportOptions options = brambledge::readImportOptions(line);
    const brambledge::ImportOutcome outcome =
        brambledge::importFiles(options, brambledge::systemFileSeam());
    if (std::fputs(outcome.report.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
      throw brambledge::ImportError("cannot write the report to standard output");
    }
    return outcome.complete ? 0 : 1;
  });
}
