// brambledge-pdf: the printer spool of Brambledge as a PDF of printed pages.
#include <cerrno>
#include <cstdio>

#include "command_line.h"
#include "common/command_error.h"
#include "common/command_options.h"
#include "pdf_command.h"
#include "services/exit_statuses.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{"brambledge-pdf", brambledge::pdfCommandOptions(),
                                               brambledge::pdfHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    // The options are read in full before the conversion starts, so a usage error leaves the spool
    // and any earlier PDF untouched.
    const std::string written = brambledge::convertSpoolToPdf(brambledge::readPdfOptions(line),
                                                              brambledge::systemFileSeam());
    // printf may only fill a buffer, so the flush brings out a write error while it can still be
    // reported. The PDF already exists by then.
    if (std::printf("%s\n", written.c_str()) < 0 || std::fflush(stdout) != 0) {
      throw brambledge::systemFailure(brambledge::FailureKind::kCannotWrite, {}, errno,
                                      "the PDF is written");
    }
    return brambledge::kCommandDoneStatus;
  });
}
