// brambledge-report: a Brambledge ledger's books by month, quarter and
// year, across the years brambledge-close made.
#include "common/command_options.h"
#include "report_command.h"
#include "report_options.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{
      "brambledge-report", brambledge::reportCommandOptions(), brambledge::reportHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    const brambledge::ReportOptions options = brambledge::readReportOptions(line);
    brambledge::runReport(options, brambledge::systemFileSeam());
    return 0;
  });
}
