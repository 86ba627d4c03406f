/*
 * Reads a ledger source line by line into plain records, gathering errors instead of stopping at
 * the first. Each entry is cut into fields and handed on by its keyword, and a record joins the
 * ledger when its own line passes the checks. Account numbers used by transactions are set aside
 * and looked up once the whole chart is known. That late step also sorts the errors by line, so it
 * has to run before the one message without a line number is added.
 */
#include "sample_source.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "services/numbers.h"
#include "services/trimmed.h"
#include "shell/account_type.h"
#include "shell/ledger_layout.h"

namespace brambledge::sample {

namespace {

// Yields at least one field: empty text gives a single empty field, and "10 | CASH |" gives three,
// the last one empty, so a trailing bar counts towards the number of fields.
std::vector<std::string> splitFields(std::string_view text) {
  std::vector<std::string> fields;
  while (true) {
    const auto bar = text.find('|');
    fields.emplace_back(trimmed(text.substr(0, bar), " \t\r"));
    if (bar == std::string_view::npos) return fields;
    text.remove_prefix(bar + 1);
  }
}

// True for empty text as well, so accountValue tests for that first. The unsigned char matters
// because isdigit is undefined for negative values.
bool allDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; });
}

// An account number of one or two digits, as its value; nothing otherwise.
std::optional<int> accountValue(std::string_view text) {
  if (text.empty() || text.size() > kAccountNumberField.width || !allDigits(text)) {
    return std::nullopt;
  }
  // The checks above leave only a short run of digits, so stoi cannot throw here. "5" and "05"
  // both give 5.
  return std::stoi(std::string(text));
}

// The whole text reads as one number within the range, with a digit in it.
bool isAmount(std::string_view text) {
  const bool hasDigit =
      std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  const NumberScan scan = scanNumber(text);
  return hasDigit && !scan.overflow && scan.end == text.size();
}

class SourceReader {
 public:
  SampleSource read(std::string_view text) {
    int lineNumber = 0;
    while (!text.empty()) {
      ++lineNumber;
      const auto end = text.find('\n');
      readLine(lineNumber, trimmed(text.substr(0, end), " \t\r"));
      // Without the npos case, end + 1 would wrap to 0 on a last line lacking a newline, nothing
      // would be removed and the loop would never end.
      text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    // Keep this before the "no company line" message: the sort inside reads a line number from
    // each error, and stoi would throw on that text.
    checkTransactionAccounts();
    if (!companySeen_) source_.errors.push_back("no company line");
    return std::move(source_);
  }

 private:
  void error(int lineNumber, std::string_view what) {
    source_.errors.push_back("line " + std::to_string(lineNumber) + ": " + std::string(what));
  }

  // A text of 1 to `width` characters; an error names the field otherwise.
  bool fits(int lineNumber, std::string_view field, std::string_view text, std::size_t width) {
    if (!text.empty() && text.size() <= width) return true;
    error(lineNumber, std::string(field) + " must be 1 to " + std::to_string(width) +
                          " characters: \"" + std::string(text) + "\"");
    return false;
  }

  void readLine(int lineNumber, std::string_view line) {
    if (line.empty() || line.front() == '#') return;
    const auto colon = line.find(':');
    // Only the first colon divides the line, so later ones stay in the fields and a description
    // may contain them.
    const std::string_view keyword = trimmed(line.substr(0, colon), " \t\r");
    const std::vector<std::string> fields =
        splitFields(colon == std::string_view::npos ? "" : line.substr(colon + 1));
    if (colon == std::string_view::npos) {
      error(lineNumber, "expected \"company:\", \"account:\" or \"transaction:\"");
    } else if (keyword == "company") {
      readCompany(lineNumber, fields);
    } else if (keyword == "account") {
      readAccount(lineNumber, fields);
    } else if (keyword == "transaction") {
      readTransaction(lineNumber, fields);
    } else {
      error(lineNumber, "unknown entry \"" + std::string(keyword) + "\"");
    }
  }

  bool fieldCount(int lineNumber, const std::vector<std::string>& fields, std::size_t count) {
    if (fields.size() == count) return true;
    error(lineNumber, "expected " + std::to_string(count) + " fields separated by \"|\", found " +
                          std::to_string(fields.size()));
    return false;
  }

  void readCompany(int lineNumber, const std::vector<std::string>& fields) {
    if (companySeen_) {
      error(lineNumber, "a second company line");
      return;
    }
    // Set before the checks, so a faulty company line is reported for its own fault and not also
    // as a missing one.
    companySeen_ = true;
    if (!fieldCount(lineNumber, fields, 1)) return;
    if (fits(lineNumber, "the company name", fields[0], kCompanyNameField.width)) {
      source_.ledger.companyName = fields[0];
    }
  }

  void readAccount(int lineNumber, const std::vector<std::string>& fields) {
    if (!fieldCount(lineNumber, fields, 3)) return;
    const std::string& number = fields[0];
    const std::optional<int> value = accountValue(number);
    bool sound = fits(lineNumber, "the account name", fields[1], kAccountNameField.width);
    if (!value) {
      error(lineNumber, "an account number is one or two digits: \"" + number + "\"");
      sound = false;
    } else if (!accountLines_.emplace(*value, lineNumber).second) {
      error(lineNumber, "account " + number + " is already the account of line " +
                            std::to_string(accountLines_[*value]));
      sound = false;
    }
    if (!accountTypeOf(fields[2])) {
      error(lineNumber, "the account type is one of A, L, C, R, E: \"" + fields[2] + "\"");
      sound = false;
    }
    // Only accepted accounts count towards the limit; once it is reached, each further account
    // line with three fields gets this error.
    if (source_.ledger.accounts.size() == kMaxAccounts) {
      error(lineNumber, "more than " + std::to_string(kMaxAccounts) + " accounts");
      sound = false;
    }
    if (sound) source_.ledger.accounts.push_back({number, fields[1], fields[2]});
  }

  void readTransaction(int lineNumber, const std::vector<std::string>& fields) {
    if (!fieldCount(lineNumber, fields, 5)) return;
    bool sound = fits(lineNumber, "the date", fields[0], kDateField.width);
    // fits stands left of && so that it runs, and reports, even when the date has already failed.
    sound = fits(lineNumber, "the description", fields[1], kDescriptionField.width) && sound;
    if (!fits(lineNumber, "the amount", fields[2], kAmountField.width)) {
      sound = false;
    } else if (!isAmount(fields[2])) {
      error(lineNumber, "the amount is not a number: \"" + fields[2] + "\"");
      sound = false;
    }
    for (const std::string& account : {fields[3], fields[4]}) {
      const std::optional<int> value = accountValue(account);
      if (!value) {
        error(lineNumber, "an account number is one or two digits: \"" + account + "\"");
        sound = false;
      } else {
        // Recorded even when the line has other faults, so an account missing from the chart is
        // reported along with them.
        accountUses_.push_back({lineNumber, *value, account});
      }
    }
    if (source_.ledger.transactions.size() == kMaxLastTransaction) {
      error(lineNumber, "more than " + std::to_string(kMaxLastTransaction) + " transactions");
      sound = false;
    }
    if (sound) {
      source_.ledger.transactions.push_back(
          {fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
  }

  // Accounts may be listed after the transactions that use them, so the
  // check waits for the whole source; its errors then go into line order.
  void checkTransactionAccounts() {
    for (const AccountUse& use : accountUses_) {
      if (accountLines_.count(use.value) == 0) {
        error(use.lineNumber, "account " + use.text + " is not in the chart");
      }
    }
    std::stable_sort(
        source_.errors.begin(), source_.errors.end(),
        [](const std::string& a, const std::string& b) { return lineOf(a) < lineOf(b); });
  }

  static int lineOf(const std::string& error) { return std::stoi(error.substr(5)); }

  struct AccountUse {
    int lineNumber;
    int value;
    // The number as written in the source, for the message; the lookup goes by value.
    std::string text;
  };

  SampleSource source_;
  bool companySeen_ = false;
  std::map<int, int> accountLines_;  // account number value -> its line
  std::vector<AccountUse> accountUses_;
};

}  // namespace

// A reader serves one text, since read moves its result out. With errors present the ledger still
// holds the entries that passed, so callers must look at errors first.
SampleSource readSampleSource(std::string_view text) { return SourceReader().read(text); }

}  // namespace brambledge::sample
