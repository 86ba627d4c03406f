/*
 * Runs a program as a child process, gathers its two output streams through temporary files, and
 * turns the balances that ledger and hledger print into whole cents per account. Both totals
 * functions build a command line, pass it to runCommand, expect exit status 0 and parse the
 * output, ledger's as tab-separated lines and hledger's as CSV. A failed expectation is recorded
 * without stopping the run, so the caller still gets whatever could be parsed.
 */
#include "support/tool_runs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

extern char** environ;

namespace brambledge::testing {

namespace {

// CMake leaves a value ending in NOTFOUND when its search for a program fails. ADD_FAILURE does
// not return, so the caller goes on with the empty path.
std::string foundProgram(const std::string& path, const std::string& package) {
  if (path.empty() || path.ends_with("NOTFOUND")) {
    ADD_FAILURE() << "the tests need " << package << ": install the Debian package " << package;
    return "";
  }
  return path;
}

// The child wrote through a duplicate of this descriptor, which shares its file offset, so the
// offset stands at the end of the output; without the seek back to 0 nothing would be read.
std::string readAll(int descriptor) {
  std::string bytes;
  char buffer[4096];
  ::lseek(descriptor, 0, SEEK_SET);
  for (ssize_t n; (n = ::read(descriptor, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
  return bytes;
}

// A temporary file, already unlinked, for one output stream of a command.
int scratchFile() {
  char pattern[] = "/tmp/brambledge-export-run-XXXXXX";
  const int descriptor = ::mkstemp(pattern);
  // The open descriptor keeps the file alive without its name, and closing it in runCommand frees
  // the storage.
  if (descriptor >= 0) ::unlink(pattern);
  return descriptor;
}

std::map<std::string, Cents> totalsFromLines(const std::string& text, char separator) {
  std::map<std::string, Cents> totals;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // Splitting at the last separator keeps an account name whole even if it holds the separator
    // itself.
    const std::size_t split = line.rfind(separator);
    if (line.empty() || split == std::string::npos) continue;
    totals[line.substr(0, split)] = centsOf(line.substr(split + 1));
  }
  return totals;
}

// The caller's environment with its locale settings replaced by C.UTF-8: the
// journals are UTF-8, and hledger reads a file in the locale's encoding, so
// under the C locale (a shell with no LANG) it refuses any non-ASCII name.
std::vector<std::string> utf8Environment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view entry(*variable);
    if (entry.starts_with("LANG=") || entry.starts_with("LANGUAGE=") || entry.starts_with("LC_"))
      continue;
    variables.emplace_back(entry);
  }
  // LC_ALL outranks LANG and the other LC_ variables. The caller's own LC_ALL was dropped above,
  // since two entries of one name would leave it unclear which the child sees.
  variables.emplace_back("LC_ALL=C.UTF-8");
  return variables;
}

}  // namespace

CommandResult runCommand(const std::vector<std::string>& command) {
  CommandResult result;
  // Files instead of pipes: the parent waits for the child before it reads, and a child filling a
  // pipe nobody empties would block forever.
  const int out = scratchFile();
  const int err = scratchFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out, 1);
  posix_spawn_file_actions_adddup2(&actions, err, 2);
  // These pointers lead into the strings of command, and those below into variables, so both
  // vectors must stay unchanged until the spawn. The closing null pointers mark the ends of the
  // lists.
  std::vector<char*> arguments;
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  std::vector<std::string> variables = utf8Environment();
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn does not search PATH, so the first word must be the program's path, and command
  // must not be empty.
  if (posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environment.data()) ==
      0) {
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readAll(out);
  result.err = readAll(err);
  ::close(out);
  ::close(err);
  return result;
}

CommandResult runExport(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {BRAMBLEDGE_EXPORT_PROGRAM};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runCommand(command);
}

std::string ledgerProgram() { return foundProgram(LEDGER_PROGRAM, "ledger"); }
std::string hledgerProgram() { return foundProgram(HLEDGER_PROGRAM, "hledger"); }
std::string beanCheckProgram() { return foundProgram(BEAN_CHECK_PROGRAM, "beancount"); }
std::string beanQueryProgram() { return foundProgram(BEAN_QUERY_PROGRAM, "beancount"); }

// The sign comes off first and goes back on last, because the whole part of "-0.25" would parse as
// plain 0 and lose it: "0" and "25" give 0 * 100 + 25 = 25, then -25.
Cents centsOf(const std::string& amount) {
  const std::string decimal = amount.substr(0, amount.find(' '));
  std::string digits = decimal;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.erase(0, 1);
  std::size_t point = digits.find('.');
  if (point == std::string::npos) {
    point = digits.size();
    digits += '.';
  }
  std::string places = digits.substr(point + 1);
  // The search starts at the third place, or at the end when there are fewer: "1.250" passes,
  // "1.255" fails the expectation.
  EXPECT_EQ(places.find_first_not_of('0', std::min<std::size_t>(places.size(), 2)),
            std::string::npos)
      << "not whole cents: " << decimal;
  // Pads or cuts to two places, so "5" becomes "50" and "2500" becomes "25".
  places.resize(2, '0');
  const Cents cents =
      std::stoll(digits.substr(0, point).empty() ? "0" : digits.substr(0, point)) * 100 +
      std::stoll(places);
  return negative ? -cents : cents;
}

std::map<std::string, Cents> ledgerTotals(const std::string& journal, PostingSide side) {
  std::vector<std::string> command = {ledgerProgram(),
                                      "-f",
                                      journal,
                                      "balance",
                                      "--flat",
                                      "--no-total",
                                      "--balance-format",
                                      "%(account)\t%(quantity(display_total))\n"};
  if (side != PostingSide::kAll) {
    command.push_back("--limit");
    command.push_back(side == PostingSide::kPositive ? "amount > 0" : "amount < 0");
  }
  CommandResult run = runCommand(command);
  EXPECT_EQ(run.status, 0) << run.err;
  // Ledger must also keep its error stream empty, so a mere warning fails the test; hledgerTotals
  // expects only the exit status.
  EXPECT_EQ(run.err, "");
  std::map<std::string, Cents> totals = totalsFromLines(run.out, '\t');
  // The tool sums credits as negative amounts, while the header promises them as a positive sum.
  if (side == PostingSide::kNegative) {
    for (auto& [account, total] : totals) total = -total;
  }
  return totals;
}

std::map<std::string, Cents> hledgerTotals(const std::string& journal, PostingSide side) {
  std::vector<std::string> command = {hledgerProgram(), "-f",         journal,           "balance",
                                      "--flat",         "--no-total", "--output-format", "csv"};
  if (side != PostingSide::kAll)
    command.push_back(side == PostingSide::kPositive ? "amt:>0" : "amt:<0");
  CommandResult run = runCommand(command);
  EXPECT_EQ(run.status, 0) << run.err;
  std::map<std::string, Cents> totals;
  const auto rows = csvRows(run.out);
  // Row 0 holds the column headings.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].size() != 2) continue;
    const Cents total = centsOf(rows[i][1]);
    totals[rows[i][0]] = side == PostingSide::kNegative ? -total : total;
  }
  return totals;
}

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote, so the field "a""b" reads as
      // a"b; this test must come before the one for a closing quote.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(std::move(field));
      // A moved-from string has no specified content, so clear() makes it empty again for the next
      // field.
      field.clear();
    } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      row.push_back(std::move(field));
      field.clear();
      rows.push_back(std::move(row));
      row.clear();
    } else {
      field += c;
    }
  }
  // Takes in a last row that has no line end; after a final line end both are empty and no extra
  // row appears.
  if (!field.empty() || !row.empty()) {
    row.push_back(std::move(field));
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace brambledge::testing
