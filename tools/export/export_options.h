// The command line of brambledge-export:
//   brambledge-export [--format ledger|beancount|csv] [--commodity CODE]
//                     [--replace-unreadable-dates] [-o OUT] BASENAME
#pragma once

#include <optional>
#include <span>
#include <string>

#include "common/command_options.h"

namespace brambledge {

enum class ExportFormat { kLedger, kBeancount, kCsv };

// The commodity every amount is in, in every format, unless --commodity
// names another.
inline constexpr char kDefaultCommodity[] = "USD";

struct ExportOptions {
  std::string baseName;
  ExportFormat format = ExportFormat::kLedger;
  std::string commodity = kDefaultCommodity;
  // Standard output when not given.
  std::optional<std::string> output;
  // A transaction whose date cannot be read takes a neighbour's date
  // (buildExportedBooks); otherwise it stops the export.
  bool replaceUnreadableDates = false;
};

// The options beyond --help and --version: --format, --commodity, -o/--output,
// --replace-unreadable-dates.
std::span<const CommandOption> exportCommandOptions();

// The export the command line asks for. Throws UsageError on a missing base
// name or a second one, an unknown format, a commodity that is not 2 to 24
// capital letters A to Z (a name that ledger, hledger and beancount all read
// as it stands), or an empty output name.
ExportOptions readExportOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string exportHelpText();

}  // namespace brambledge
