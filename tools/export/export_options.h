// The arguments of brambledge-export:
//   brambledge-export BASENAME [--format ledger|beancount|csv] [-o OUT]
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace brambledge {

enum class ExportFormat { kLedger, kBeancount, kCsv };

struct ExportOptions {
  bool showHelp = false;
  std::string baseName;
  ExportFormat format = ExportFormat::kLedger;
  // Standard output when not given.
  std::optional<std::string> output;
};

// Reads the arguments after the command's name. "--help" or "-h" anywhere
// asks for the help text and nothing else; "--format=X" is read as
// "--format X". On a missing base name, a second one, an
// unknown format or option, or an option given twice or without its value
// throws ExportError with a one-line message.
ExportOptions parseExportArguments(const std::vector<std::string>& arguments);

// The help text, ending in a line end.
std::string exportHelpText();

}  // namespace brambledge
