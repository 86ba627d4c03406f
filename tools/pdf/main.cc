// brambledge-pdf: the printer spool of Brambledge as a PDF of printed pages.
#include "command_line.h"
#include "command_options.h"
#include "pdf_command.h"

int main(int argc, char** argv) {
  const brambledge::CommandDescription command{"brambledge-pdf", brambledge::pdfOptionSpecs(),
                                               brambledge::pdfHelpText()};
  return brambledge::runCommand(command, argc, argv, [](const brambledge::CommandLine& line) {
    brambledge::convertSpoolToPdf(brambledge::readPdfOptions(line));
    return 0;
  });
}
