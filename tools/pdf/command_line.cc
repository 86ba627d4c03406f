/*
 * Turns a parsed command line into checked PdfOptions, and supplies the option table and the help
 * text. A page list passes from pageRanges to pageRange to pageNumber, where 0 means "not a page
 * number" and becomes a UsageError. The spool is settled before the output, because the default
 * PDF name is made from it.
 */
#include "command_line.h"

#include <charconv>
#include <string_view>

namespace brambledge {

namespace {

// The path with its file name's extension (from its last dot, unless that
// dot starts the name) made ".pdf", or ".pdf" added where it has none.
std::string withPdfExtension(const std::string& path) {
  // With no slash, npos + 1 wraps to 0 and the whole path is the name. Dots in folder names don't
  // count: "out.d/LPT1" becomes "out.d/LPT1.pdf".
  const std::size_t nameStart = path.find_last_of('/') + 1;
  const std::string name = path.substr(nameStart);
  const std::size_t dot = name.find_last_of('.');
  // The dot test alone would miss "..", whose last dot is at 1.
  if (dot == std::string::npos || dot == 0 || name == "..") return path + ".pdf";
  return path.substr(0, nameStart + dot) + ".pdf";
}

constexpr CommandOption kPdfOptions[] = {
    {"output", 'o', "OUT.pdf"}, {"pages", 0, "RANGE"}, {"take", 0, nullptr}};

// A page number of one to nine digits, at least 1; 0 when it is none.
int pageNumber(std::string_view text) {
  // Nine digits at most keep the value within an int.
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops quietly at the first character that is no digit, so "3x" is refused only
  // because `end` falls short.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

PageRange pageRange(std::string_view text, const std::string& whole) {
  const auto refuse = [&] {
    return UsageError("the page range \"" + whole +
                      "\" is not N, N-M, N- or -M, comma-separated, with pages from 1");
  };
  const std::size_t dash = text.find('-');
  PageRange range;
  if (dash == std::string_view::npos) {
    range.first = range.last = pageNumber(text);
    if (range.first == 0) throw refuse();
    return range;
  }
  const std::string_view first = text.substr(0, dash);
  const std::string_view last = text.substr(dash + 1);
  if (first.empty() && last.empty()) throw refuse();
  // An empty side keeps PageRange's default: "-5" is pages 1 to 5, "5-" runs from 5 to INT_MAX.
  if (!first.empty() && (range.first = pageNumber(first)) == 0) throw refuse();
  if (!last.empty() && (range.last = pageNumber(last)) == 0) throw refuse();
  if (range.first > range.last) {
    throw UsageError("the page range \"" + std::string(text) + "\" ends before it starts");
  }
  return range;
}

std::vector<PageRange> pageRanges(const std::string& text) {
  std::vector<PageRange> ranges;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // At the last piece `comma` is npos and the oversized count is cut to the end of the text. A
    // trailing comma, as in "3,", leaves an empty piece, which pageRange refuses.
    ranges.push_back(pageRange(std::string_view(text).substr(start, comma - start), text));
    if (comma == std::string::npos) return ranges;
    start = comma + 1;
  }
}

}  // namespace

std::span<const CommandOption> pdfCommandOptions() { return kPdfOptions; }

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
    options.output = withPdfExtension(options.spool);
  }
  if (const auto pages = line.value("pages")) options.pages = pageRanges(*pages);
  options.take = line.has("take");
  // pageRanges returns at least one range or throws, so an empty list here means --pages was not
  // given.
  if (options.take && !options.pages.empty()) {
    throw UsageError("--take empties the whole spool, so it cannot go with --pages");
  }
  return options;
}

// Written by hand apart from kPdfOptions, so a change to an option has to be made in both.
std::string pdfHelpText() {
  return "Usage: brambledge-pdf [-o OUT.pdf] [--pages RANGE] [--take] [SPOOL]\n"
         "Turns the printer spool of Brambledge (LPT1.PRN in the working folder unless\n"
         "SPOOL is given) into a PDF that looks like the printed paper: US letter sheets\n"
         "of 66 lines by 80 columns, one sheet per page. The PDF is written beside the\n"
         "spool with the extension .pdf (LPT1.pdf), or to OUT.pdf.\n"
         "  -o, --output=OUT.pdf  write the PDF to OUT.pdf\n"
         "      --pages=RANGE     only these pages: N, N-M, N- or -M, comma-separated\n"
         "      --take            empty the spool once the PDF is written, as taking\n"
         "                        the paper out of the printer does\n"
         "  -h, --help            show this text\n"
         "      --version         show the version\n";
}

}  // namespace brambledge
