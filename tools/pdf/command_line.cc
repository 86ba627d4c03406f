#include "command_line.h"

namespace brambledge {

namespace {

constexpr OptionSpec kPdfOptions[] = {{"output", 'o', "OUT.pdf"}};

}  // namespace

std::span<const OptionSpec> pdfOptionSpecs() { return kPdfOptions; }

PdfOptions readPdfOptions(const CommandLine& line) {
  PdfOptions options;
  if (line.operands.size() > 1) {
    throw UsageError("more than one spool named: " + line.operands[1]);
  }
  if (!line.operands.empty()) {
    if (line.operands.front().empty()) throw UsageError("the spool's name is empty");
    options.spool = line.operands.front();
  }
  if (const auto output = line.value("output")) {
    if (output->empty()) throw UsageError("the PDF's name after -o is empty");
    options.output = *output;
  } else {
    options.output = std::filesystem::path(options.spool).replace_extension(".pdf");
  }
  return options;
}

std::string pdfHelpText() {
  return "Usage: brambledge-pdf [-o OUT.pdf] [SPOOL]\n"
         "Turns the printer spool of Brambledge (LPT1.PRN in the working folder unless\n"
         "SPOOL is given) into a PDF that looks like the printed paper: US letter sheets\n"
         "of 66 lines by 80 columns, one sheet per page. The PDF is written beside the\n"
         "spool with the extension .pdf (LPT1.pdf), or to OUT.pdf.\n"
         "  -o, --output=OUT.pdf  write the PDF to OUT.pdf\n"
         "  -h, --help            show this text\n"
         "      --version         show the version\n";
}

}  // namespace brambledge
