// The CSV form (RFC 4180): a header row, a row for each account, then the
// report's total lines with an empty number.
#include "common/output_text.h"
#include "report_formats.h"

namespace brambledge {

namespace {

// An absent amount becomes an empty field rather than a zero, so a reader of the file can tell a
// missing figure from a figure of nought.
std::string cellText(const std::optional<double>& cell) {
  return cell ? plainAmount(*cell) : std::string();
}

}  // namespace

std::string csvReport(const ReportTable& table) {
  std::string out;
  std::vector<std::string> header = {"number", "name"};
  header.insert(header.end(), table.columns.begin(), table.columns.end());
  out += csvRow(header);
  // The table is walked once for accounts and once for totals, so totals come last even where the
  // table mixes the two. Headings, rules and blank lines match neither kind and drop out.
  for (const LineKind kind : {LineKind::kAccount, LineKind::kTotal}) {
    for (const ReportLine& line : table.lines) {
      if (line.kind != kind) continue;
      std::vector<std::string> row = {line.number, line.label};
      for (const std::optional<double>& cell : line.cells) row.push_back(cellText(cell));
      out += csvRow(row);
    }
  }
  return out;
}

std::string csvRegister(const Register& report) {
  std::string out;
  std::vector<std::string> header = {"date",   "transaction",   "description",
                                     "amount", "debit account", "credit account"};
  if (report.account) header.push_back("balance");
  out += csvRow(header);
  for (const RegisterLine& line : report.lines) {
    std::vector<std::string> row = {isoDate(line.date), std::to_string(line.transaction),
                                    line.description,   plainAmount(line.amount),
                                    line.debitAccount,  line.creditAccount};
    // The header's balance column depends on report.account, this field on the line's own balance:
    // the two must be set together for the rows to match the header.
    if (line.balance) row.push_back(plainAmount(*line.balance));
    out += csvRow(row);
  }
  return out;
}

}  // namespace brambledge
