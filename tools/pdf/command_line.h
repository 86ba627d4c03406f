// The arguments of brambledge-pdf: brambledge-pdf [SPOOL] [-o OUT.pdf].
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace brambledge {

inline constexpr char kDefaultSpool[] = "LPT1.PRN";

struct PdfOptions {
  bool showHelp = false;
  std::filesystem::path spool = kDefaultSpool;
  // The spool's own path with the extension .pdf when -o is not given.
  std::filesystem::path output;
};

// Reads the arguments after the command's name. "--help" or "-h" anywhere
// asks for the help text and nothing else. On a missing or repeated argument
// or an unknown option throws PdfError with a one-line message.
PdfOptions parsePdfArguments(const std::vector<std::string>& arguments);

// The help text, ending in a line end.
std::string pdfHelpText();

}  // namespace brambledge
