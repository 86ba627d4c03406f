// The command line of brambledge-pdf: brambledge-pdf [-o OUT.pdf] [SPOOL].
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "command_options.h"

namespace brambledge {

inline constexpr char kDefaultSpool[] = "LPT1.PRN";

struct PdfOptions {
  std::filesystem::path spool = kDefaultSpool;
  // The spool's own path with the extension .pdf when -o is not given.
  std::filesystem::path output;
};

// The options beyond --help and --version: -o/--output.
std::span<const OptionSpec> pdfOptionSpecs();

// The spool and the PDF the command line names. Throws UsageError when it
// names more than one spool, or an empty name for either.
PdfOptions readPdfOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string pdfHelpText();

}  // namespace brambledge
