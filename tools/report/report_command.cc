/*
 * Carries out one report from checked options to written output. runReport checks the output file,
 * reads the ledgers, has reportText compute the whole report as one string, prints the messages
 * about unreadable entries and only then lets writeOut write. scopeOf settles the dates, periods
 * and filter that the table and register builders share. Failures travel as exceptions, so a step
 * that throws keeps the later ones from happening.
 */
#include "report_command.h"

#include <cerrno>
#include <cstdio>

#include "common/command_error.h"
#include "common/output_file.h"
#include "common/output_text.h"
#include "report_formats.h"
#include "report_ledgers.h"
#include "report_periods.h"
#include "report_tables.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

// The output may be no file of the ledgers read, of any other ledger
// beside it, nor the printer's spool, whatever link leads there.
void refuseBooksAsOutput(const std::string& output, const std::vector<std::string>& baseNames,
                         FileSeam& seam) {
  for (const std::string& baseName : baseNames) {
    for (const std::string& file : ledgerFiles(fileNamesOf(baseName))) {
      // The comparison is between files on disk, not names, so another spelling of a ledger file's
      // path is caught as well.
      if (sameDiskFile(seam, output, file)) {
        throw refusal("the output " + quotedName(output) + " is the file " + quotedName(file) +
                      " of the ledger " + quotedName(baseName));
      }
    }
  }
  refuseKeptOutput(seam, output);
}

ReportScope scopeOf(const ReportOptions& options, const YearLedgers& ledgers) {
  // A date from the options wins over the books; the ledgers' first and last dates only fill in
  // what was not given.
  std::optional<CalendarDate> from = options.from ? options.from : ledgers.firstDate();
  std::optional<CalendarDate> to = options.to ? options.to : ledgers.lastDate();
  if (!from && !to) {
    throw refusal("no transaction has a date that can be read: give --from or --to");
  }
  // One date given, and none in the books beyond it: that day alone.
  if (!from || (to && *to < *from)) from = to;
  if (!to || *to < *from) to = from;
  ReportScope scope;
  // Both dates are set by now: having neither was refused above, and a single one was copied to
  // the other.
  scope.from = *from;
  scope.to = *to;
  scope.periods = periodsBetween(*from, *to, options.periods);
  // With one whole period a total would repeat the only column, and balances at successive dates
  // do not add up to a meaningful sum.
  scope.totalColumn = options.periods != PeriodKind::kWhole && options.kind != ReportKind::kBalance;
  scope.filter = {from, to, options.match};
  return scope;
}

std::string reportText(const ReportOptions& options, const YearLedgers& ledgers) {
  const ReportScope scope = scopeOf(options, ledgers);
  if (options.kind == ReportKind::kRegister) {
    const Register report = registerOf(ledgers, scope, options.account);
    switch (options.format) {
      case ReportFormat::kCsv:
        return csvRegister(report);
      case ReportFormat::kHtml:
        return htmlRegister(report);
      // The text form leaves the switch for the return after it. Naming it instead of using a
      // default lets the compiler point out a format added later.
      case ReportFormat::kText:
        break;
    }
    return textRegister(report);
  }
  ReportTable table;
  ChartKind charts = ChartKind::kNone;
  switch (options.kind) {
    case ReportKind::kIncome:
      table = incomeTable(ledgers, scope);
      charts = ChartKind::kIncome;
      break;
    case ReportKind::kBalance:
      table = balanceTable(ledgers, scope);
      charts = ChartKind::kBalance;
      break;
    case ReportKind::kSummary:
    // Registers have returned above and do not get here; the label keeps the switch complete. A
    // summary leaves charts at kNone, so its page has a table only.
    case ReportKind::kRegister:
      table = summaryTable(ledgers, scope, options.account);
      break;
  }
  switch (options.format) {
    case ReportFormat::kCsv:
      return csvReport(table);
    case ReportFormat::kHtml:
      return htmlReport(table, charts);
    case ReportFormat::kText:
      break;
  }
  return textReport(table);
}

void writeOut(FileSeam& seam, const std::optional<std::string>& output, const std::string& text) {
  if (output) {
    // The result is an error number, with zero for success, and is passed on so the message can
    // give the system's reason.
    if (const int error = replaceFileWith(seam, *output, text); error != 0) {
      throw systemFailure(FailureKind::kCannotWrite, *output, error);
    }
    return;
  }
  // The write may only fill the stream's buffer, so a full disk can first show up at the flush.
  // Both are checked, or a cut-off report would pass as a success.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw systemFailure(FailureKind::kCannotWrite, {}, errno);
  }
}

}  // namespace

void runReport(const ReportOptions& options, FileSeam& seam) {
  // This has to come before the ledgers are read and long before the write, which would replace
  // one of the books.
  if (options.output) refuseBooksAsOutput(*options.output, options.baseNames, seam);
  std::vector<std::string> unreadable;
  const YearLedgers ledgers = readYearLedgers(options.baseNames, seam, unreadable);
  // The text is complete before the first message or byte goes out, so a refusal in scopeOf leaves
  // neither half a report nor stray messages.
  const std::string text = reportText(options, ledgers);
  for (const std::string& line : unreadable) {
    std::fprintf(stderr, "brambledge-report: %s\n", line.c_str());
  }
  writeOut(seam, options.output, text);
}

}  // namespace brambledge
