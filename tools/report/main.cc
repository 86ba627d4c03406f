// brambledge-report: a Brambledge ledger's books by month, quarter and
// year, across the years brambledge-close made.
#include <string>

#include "common/command_error.h"
#include "common/command_options.h"
#include "report_command.h"
#include "report_options.h"
#include "services/fatal.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-report", brambledge::reportCommandOptions(), brambledge::reportHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::ReportOptions options = brambledge::readReportOptions(line);
    try {
      brambledge::runReport(options, brambledge::systemFileSeam());
    } catch (const brambledge::ProgramStop& stop) {
      throw brambledge::refusal("cannot read the ledgers: " +
                                std::string(brambledge::errorMessage(stop.errorNumber())));
    }
    return 0;
  });
}
