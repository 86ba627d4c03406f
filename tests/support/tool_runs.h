// Running brambledge-export and the accounting tools on exported books, and
// reading back the totals those tools compute.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace brambledge::testing {

struct CommandResult {
  int status = -1;  // the exit status; -1 when the command did not exit
  std::string out;
  std::string err;
};

// Runs the program with the arguments (no shell between), its standard
// input empty, in the C.UTF-8 locale whatever the caller's, and collects
// what it writes.
CommandResult runCommand(const std::vector<std::string>& command);

// brambledge-export as built, with the arguments.
CommandResult runExport(const std::vector<std::string>& arguments);

// A program the build found, or "" (and a failed expectation naming the
// Debian package to install) when it found none.
std::string ledgerProgram();
std::string hledgerProgram();
std::string beanCheckProgram();
std::string beanQueryProgram();

// Amounts in cents, exactly: the tools print decimals, the program's
// reports print two places.
using Cents = std::int64_t;
// "125.5" -> 12550, "-0.25" -> -25, "7.00 USD" -> 700 (a commodity after
// the number is passed over); a text with more than two places must end in
// zeros beyond them.
Cents centsOf(const std::string& amount);

// The sum of the positive postings (debits), of the negative ones (credits,
// as a positive sum) or of all (the balance) per account, as ledger and as
// hledger compute them from the journal file.
enum class PostingSide { kPositive, kNegative, kAll };
std::map<std::string, Cents> ledgerTotals(const std::string& journal, PostingSide side);
std::map<std::string, Cents> hledgerTotals(const std::string& journal, PostingSide side);

// The rows of an RFC 4180 text, each a list of fields.
std::vector<std::vector<std::string>> csvRows(const std::string& text);

}  // namespace brambledge::testing
