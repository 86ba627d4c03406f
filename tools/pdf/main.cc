// brambledge-pdf: the printer spool of Brambledge as a PDF of printed pages.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line.h"
#include "pdf_command.h"
#include "pdf_error.h"

namespace {

constexpr int kFailed = 1;
constexpr int kWrongArguments = 2;

int fail(const char* message, int status) {
  std::fprintf(stderr, "brambledge-pdf: %s\n", message);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  brambledge::PdfOptions options;
  try {
    options = brambledge::parsePdfArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const brambledge::PdfError& error) {
    return fail(error.what(), kWrongArguments);
  }
  if (options.showHelp) {
    std::fputs(brambledge::pdfHelpText().c_str(), stdout);
    return 0;
  }
  try {
    brambledge::convertSpoolToPdf(options);
  } catch (const std::exception& error) {
    return fail(error.what(), kFailed);
  }
  return 0;
}
