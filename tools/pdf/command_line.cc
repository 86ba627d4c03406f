#include "command_line.h"

#include "pdf_error.h"

namespace brambledge {

PdfOptions parsePdfArguments(const std::vector<std::string>& arguments) {
  PdfOptions options;
  bool spoolGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      PdfOptions help;
      help.showHelp = true;
      return help;
    } else if (argument == "-o") {
      if (i + 1 == arguments.size()) throw PdfError("-o needs the name of the PDF to write");
      if (!options.output.empty()) throw PdfError("-o is given more than once");
      options.output = arguments[++i];
      if (options.output.empty()) throw PdfError("-o needs the name of the PDF to write");
    } else if (argument.size() > 1 && argument.front() == '-') {
      throw PdfError("unknown option " + argument + " (try --help)");
    } else {
      if (argument.empty()) throw PdfError("the spool's name is empty");
      if (spoolGiven) throw PdfError("more than one spool named: " + argument + " (try --help)");
      options.spool = argument;
      spoolGiven = true;
    }
  }
  if (options.output.empty())
    options.output = std::filesystem::path(options.spool).replace_extension(".pdf");
  return options;
}

std::string pdfHelpText() {
  return "Usage: brambledge-pdf [SPOOL] [-o OUT.pdf]\n"
         "Turns the printer spool of Brambledge (LPT1.PRN in the working folder unless\n"
         "SPOOL is given) into a PDF that looks like the printed paper: US letter sheets\n"
         "of 66 lines by 80 columns, one sheet per page. The PDF is written beside the\n"
         "spool with the extension .pdf (LPT1.pdf), or to OUT.pdf.\n"
         "  -o OUT.pdf  write the PDF to OUT.pdf\n"
         "  -h, --help  show this text\n";
}

}  // namespace brambledge
