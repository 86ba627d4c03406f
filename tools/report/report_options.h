// The command line of brambledge-report:
//   brambledge-report [--from DATE] [--to DATE] [--monthly|--quarterly|--yearly]
//                     [--account NN] [--match TEXT] [--format text|csv|html]
//                     [-o FILE] REPORT BASE...
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/command_options.h"
#include "common/ledger_date.h"

namespace brambledge {

enum class ReportKind { kIncome, kBalance, kSummary, kRegister };
enum class PeriodKind { kWhole, kMonth, kQuarter, kYear };
enum class ReportFormat { kText, kCsv, kHtml };

struct ReportOptions {
  ReportKind kind = ReportKind::kIncome;
  // The ledgers, one a year, in the order of their years.
  std::vector<std::string> baseNames;
  std::optional<CalendarDate> from, to;  // inclusive
  PeriodKind periods = PeriodKind::kWhole;
  std::optional<int> account;  // the account number's index in the totals
  std::optional<std::string> match;
  ReportFormat format = ReportFormat::kText;
  std::optional<std::string> output;  // standard output when not given
};

// The options beyond --help and --version.
std::span<const CommandOption> reportCommandOptions();

// A date as the command line gives it: YYYY-MM-DD, or as a ledger holds it
// (MM/DD/YY and the other forms readLedgerDate reads, with its two-digit
// year window). nullopt for a text that is no date of the calendar.
std::optional<CalendarDate> commandLineDate(std::string_view text);

// The report the command line asks for. Throws UsageError on a missing or
// unknown REPORT, no ledger, a date that is no date, --from after --to,
// two period options, a period option with register, --account with a
// report other than register and summary or a number with no place in the
// reports' totals, an empty --match, an unknown format, or an empty output
// name.
ReportOptions readReportOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string reportHelpText();

}  // namespace brambledge
