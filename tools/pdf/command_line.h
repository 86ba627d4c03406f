// The command line of brambledge-pdf:
//   brambledge-pdf [-o OUT.pdf] [--pages RANGE] [--take] [SPOOL]
#pragma once

#include <climits>
#include <span>
#include <string>
#include <vector>

#include "common/command_options.h"

namespace brambledge {

inline constexpr char kDefaultSpool[] = "LPT1.PRN";

// Pages first to last, counted from 1, both included; last is INT_MAX for
// "to the end".
struct PageRange {
  int first = 1;
  int last = INT_MAX;
};

struct PdfOptions {
  std::string spool = kDefaultSpool;
  // The spool's own path with the extension .pdf when -o is not given.
  std::string output;
  // Every page when empty.
  std::vector<PageRange> pages;
  // Empty the spool once the PDF is written, as taking the paper out of
  // the printer does.
  bool take = false;
};

// The options beyond --help and --version: -o/--output, --pages, --take.
std::span<const CommandOption> pdfCommandOptions();

// The spool and the PDF the command line names. Throws UsageError when it
// names more than one spool, or an empty name for either; when a page range
// is not "N", "N-M", "N-" or "-M" (comma-separated, pages from 1, N not
// above M); or when --take comes with --pages, since taking empties the
// whole spool and the pages left out would be lost.
PdfOptions readPdfOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string pdfHelpText();

}  // namespace brambledge
