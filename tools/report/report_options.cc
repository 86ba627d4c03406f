/*
 * Turns the parsed command line into a ReportOptions, or throws UsageError with a message that
 * says what to give instead. readReportOptions takes the first operand as the report and the rest
 * as ledgers, then reads the options; the report's kind is settled first because the checks on
 * periods and account depend on it. Small helpers each judge one value, and dates in either form
 * end in readLedgerDate, so one calendar rule decides them.
 */
#include "report_options.h"

#include <chrono>
#include <string_view>

#include "shell/account_numbers.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

// The names here are the ones readReportOptions and its helpers look up, and reportHelpText
// describes them by hand, so a change to one needs the others. 0 marks an option without a short
// letter, nullptr one that takes no value.
constexpr CommandOption kReportOptions[] = {
    {"from", 0, "DATE"},       {"to", 0, "DATE"},       {"monthly", 0, nullptr},
    {"quarterly", 0, nullptr}, {"yearly", 0, nullptr},  {"account", 0, "NN"},
    {"match", 0, "TEXT"},      {"format", 0, "FORMAT"}, {"output", 'o', "FILE"}};

// Names must match exactly, in lower case: "Income" is refused.
ReportKind reportNamed(std::string_view name) {
  if (name == "income") return ReportKind::kIncome;
  if (name == "balance") return ReportKind::kBalance;
  if (name == "summary") return ReportKind::kSummary;
  if (name == "register") return ReportKind::kRegister;
  throw UsageError("unknown report \"" + std::string(name) +
                   "\": choose income, balance, summary or register");
}

ReportFormat formatNamed(std::string_view name) {
  if (name == "text") return ReportFormat::kText;
  if (name == "csv") return ReportFormat::kCsv;
  if (name == "html") return ReportFormat::kHtml;
  throw UsageError("unknown format \"" + std::string(name) + "\": choose text, csv or html");
}

// The length is checked first, so the value stays within 0 to 9999 and cannot overflow; signs and
// blanks are refused as non-digits.
std::optional<int> fourDigits(std::string_view text) {
  if (text.size() != 4) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// YYYY-MM-DD, the years a ledger's dates can hold.
std::optional<CalendarDate> isoDateOf(std::string_view text) {
  // The fixed positions make the substrings below valid. "1984-02-29" becomes "02/29/1984" and is
  // then judged as a ledger date.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = fourDigits(text.substr(0, 4));
  if (!year || *year < 1900 || *year > 2099) return std::nullopt;
  // The month and day as a ledger date writes them, so that one calendar
  // rule judges both forms.
  const std::string typed = std::string(text.substr(5, 2)) + "/" + std::string(text.substr(8, 2)) +
                            "/" + std::string(text.substr(0, 4));
  // The year is known to be digits by now, so this keeps letters, signs and blanks out of the
  // month and day.
  if (typed.find_first_not_of("0123456789/") != std::string::npos) return std::nullopt;
  return readLedgerDate(typed);
}

// Call only for an option that is present, since its value is dereferenced unchecked.
CalendarDate dateOption(const CommandLine& line, const char* name) {
  const std::string text = *line.value(name);
  const auto date = commandLineDate(text);
  if (!date) {
    throw UsageError("--" + std::string(name) + " \"" + text +
                     "\" is no date: give YYYY-MM-DD or MM/DD/YY");
  }
  return *date;
}

PeriodKind periodsOf(const CommandLine& line) {
  PeriodKind periods = PeriodKind::kWhole;
  const char* given = nullptr;
  // The options are tried in this order, not as typed, so --yearly --monthly is reported as
  // "--monthly and --yearly both given". None given leaves kWhole.
  for (const auto& [name, kind] :
       {std::pair{"monthly", PeriodKind::kMonth}, std::pair{"quarterly", PeriodKind::kQuarter},
        std::pair{"yearly", PeriodKind::kYear}}) {
    if (!line.has(name)) continue;
    if (given) throw UsageError("--" + std::string(given) + " and --" + name + " both given");
    given = name;
    periods = kind;
  }
  return periods;
}

int accountOption(const CommandLine& line, ReportKind kind) {
  const std::string text = *line.value("account");
  // Checked before the number, so a report that takes no account says so even when the number is
  // bad as well.
  if (kind != ReportKind::kRegister && kind != ReportKind::kSummary) {
    throw UsageError("--account is for register and summary only");
  }
  // The reports' own reading of an account number, so that 5, 05 and " 5"
  // are one account; the two characters of the chart's field at most.
  const std::optional<int> index =
      text.empty() || text.size() > 2 || text.find_first_not_of(" 0123456789") != std::string::npos
          ? std::nullopt
          : accountIndex(text);
  // "100" fails by its length and "-5" by its sign, both without reaching accountIndex; an empty
  // text fails likewise.
  if (!index) throw UsageError("--account \"" + text + "\" is no account number (0 to 99)");
  return *index;
}

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const CommandOption> reportCommandOptions() { return kReportOptions; }

std::optional<CalendarDate> commandLineDate(std::string_view text) {
  if (const auto iso = isoDateOf(text)) return iso;
  // Ten characters are enough for MM/DD/YYYY; anything longer, or holding a blank or tab, is
  // refused before the ledger's own reading is tried.
  if (text.size() > 10 || text.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  return readLedgerDate(text);
}

ReportOptions readReportOptions(const CommandLine& line) {
  ReportOptions options;
  if (line.operands.empty()) {
    throw UsageError("no report named: choose income, balance, summary or register");
  }
  options.kind = reportNamed(line.operands.front());
  if (line.operands.size() < 2) {
    throw UsageError("no ledger named: give the base name typed at start-up");
  }
  for (std::size_t i = 1; i < line.operands.size(); ++i) {
    const std::string baseName(withoutDrive(line.operands[i]));
    // Tested after withoutDrive, so a name of which nothing remains is refused too.
    if (baseName.empty()) throw UsageError("a ledger's base name is empty");
    options.baseNames.push_back(baseName);
  }
  if (line.has("from")) options.from = dateOption(line, "from");
  if (line.has("to")) options.to = dateOption(line, "to");
  // Equal dates pass, giving a report of a single day.
  if (options.from && options.to && *options.to < *options.from) {
    throw UsageError("--from " + isoDate(*options.from) + " is after --to " + isoDate(*options.to));
  }
  options.periods = periodsOf(line);
  // periodsOf has run by now, so two period options together are reported as that conflict even
  // for a register.
  if (options.kind == ReportKind::kRegister && options.periods != PeriodKind::kWhole) {
    throw UsageError(
        "a register has no periods: --monthly, --quarterly and --yearly are for "
        "income, balance and summary");
  }
  if (line.has("account")) options.account = accountOption(line, options.kind);
  if (const auto match = line.value("match")) {
    // An option left out keeps `match` unset, meaning no filter; one given without text is an
    // error and not a filter that keeps everything.
    if (match->empty()) throw UsageError("the text after --match is empty");
    options.match = *match;
  }
  if (const auto format = line.value("format")) options.format = formatNamed(*format);
  if (const auto output = line.value("output")) {
    if (output->empty()) throw UsageError("the file's name after -o is empty");
    options.output = *output;
  }
  return options;
}

std::string reportHelpText() {
  return "Usage: brambledge-report [OPTION]... REPORT BASE...\n"
         "\n"
         "Shows the books of the Brambledge ledger BASE by period: REPORT is one of\n"
         "  income    the income statement\n"
         "  balance   the balance sheet at the end of each period\n"
         "  summary   each account's debits, credits and their difference\n"
         "  register  the transactions one a line\n"
         "Several ledgers are consecutive years, as brambledge-close made them, in\n"
         "order. They are only read, and not while Brambledge has one open.\n"
         "\n"
         "      --from=DATE       from DATE on (YYYY-MM-DD or MM/DD/YY)\n"
         "      --to=DATE         up to DATE, inclusive\n"
         "      --monthly         one column a month (1983-01), with a total column\n"
         "      --quarterly       one column a quarter (1983-Q1)\n"
         "      --yearly          one column a year (1983)\n"
         "      --account=NN      register and summary: the account NN alone; the\n"
         "                        register with its running balance\n"
         "      --match=TEXT      only transactions whose description holds TEXT,\n"
         "                        in any case\n"
         "      --format=FORMAT   text (the default), csv or html (a page with charts)\n"
         "  -o, --output=FILE     write to FILE instead of standard output\n"
         "  -h, --help            show this text\n"
         "      --version         show the version\n"
         "\n"
         "A transaction whose date cannot be read is named on standard error and\n"
         "left out. Exit status: 0 done, 1 a ledger or an output refused or failed,\n"
         "2 a wrong command line.\n";
}

}  // namespace brambledge
