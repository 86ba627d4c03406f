/*
 * Turns each doubtful field of a ledger's records into one sentence for the user. recordFindings
 * builds a RecordChecker for a single call: the constructor gathers the account indexes of the
 * chart, and run() then goes through transactions, accounts, company record and file lengths,
 * appending to one list. The index set must be complete before the first transaction is checked,
 * because postings are looked up in it. Repeated account numbers are found through a map that
 * fills while the chart is walked.
 */
#include "record_findings.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "amount_value.h"
#include "common/ledger_date.h"
#include "common/output_text.h"
#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/account_numbers.h"
#include "shell/account_type.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

// True for an empty text as well, so a field of no bytes counts as one never stored.
bool allZeroBytes(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; });
}

// The first control byte of a field, where one stands before the field's
// end: the zero bytes that end a field never stored are no text.
std::optional<unsigned char> controlByteIn(std::string_view field) {
  // The search ends at the last byte that is not zero: "AB" followed by two zero bytes gives
  // nothing, while a zero byte between "A" and "B" is reported as 0x00.
  const std::size_t end = field.find_last_not_of('\0');
  if (end == std::string_view::npos) return std::nullopt;
  for (const char c : field.substr(0, end + 1)) {
    // Where char is signed, a byte from 0x80 up would compare as negative and pass for a control
    // byte without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20) return byte;
  }
  return std::nullopt;
}

// "1 record", "3 whole records".
std::string records(std::uint64_t count, std::string_view kind) {
  std::string text = std::to_string(count);
  if (!kind.empty()) text += " " + std::string(kind);
  return text + (count == 1 ? " record" : " records");
}

std::string hexByte(unsigned char byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// The value an account number text reads as, as the reports round it.
std::string accountValueText(std::string_view text) {
  return std::to_string(roundedAccountNumber(text));
}

// True when the date, written with two digits for its year, reads back as
// the same date.
bool twoDigitsGiveBack(const CalendarDate& date) {
  // The fifth of March 2024 is written "03/05/24" and read again by readLedgerDate. The century
  // that function gives to "24" decides the result, so a date in another century compares unequal.
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, date.year % 100);
  return readLedgerDate(text) == date;
}

// Serves one run: run() moves the findings out, and a second call would also meet the account
// numbers recorded by the first. The ledger is held by reference and must outlive the checker.
class RecordChecker {
 public:
  explicit RecordChecker(const StoredLedger& ledger) : ledger_(ledger) {
    for (const ChartAccount& account : ledger.chart) {
      // A chart account whose number gives no index is left out here; checkAccount reports it.
      // Accounts with equal indexes leave one entry, which is enough for the lookup in
      // checkPosting.
      if (const auto index = accountIndex(account.accountNumber)) chartIndexes_.insert(*index);
    }
  }

  std::vector<Finding> run() {
    for (std::size_t i = 0; i < ledger_.journal.size(); ++i) checkTransaction(i);
    for (std::size_t i = 0; i < ledger_.chart.size(); ++i) checkAccount(i);
    checkCompany();
    checkFiles();
    return std::move(findings_);
  }

 private:
  void add(const std::string& where, std::string what) {
    findings_.push_back({where, std::move(what)});
  }

  void checkControlBytes(const std::string& where, std::string_view name, std::string_view field) {
    if (const auto byte = controlByteIn(field)) {
      add(where, "the " + std::string(name) + " " + quotedField(field) +
                     " holds the control byte " + hexByte(*byte));
    }
  }

  void checkTransaction(std::size_t i) {
    const JournalTransaction& t = ledger_.journal[i];
    const std::string where = "transaction " + std::to_string(i + 1);
    // All five fields must be zero for this finding. The early return keeps such a record from
    // also being reported for its date, amount and accounts.
    if (allZeroBytes(t.date) && allZeroBytes(t.description) && allZeroBytes(t.amount) &&
        allZeroBytes(t.debitAccount) && allZeroBytes(t.creditAccount)) {
      add(where, "the record was never written: all its bytes are zero");
      return;
    }
    // The first entry spells out the pair type and the others take it from there. The second half
    // of each pair is a reference to the transaction's own field, so no text is copied.
    for (const auto& [name, field] :
         {std::pair<std::string_view, const std::string&>{"date", t.date},
          {"description", t.description},
          {"amount", t.amount},
          {"debit account", t.debitAccount},
          {"credit account", t.creditAccount}}) {
      checkControlBytes(where, name, field);
    }
    checkDate(where, t.date);
    const std::optional<double> amount = amountValue(ledger_, i);
    checkAmount(where, t.amount, amount);
    // Both postings quote the amount in their findings. When it is beyond the number range there
    // is no value to print, so the field's own text stands in.
    const std::string shownAmount = amount ? decimalAmount(*amount) : quotedField(t.amount);
    checkPosting(where, "debit", t.debitAccount, shownAmount);
    checkPosting(where, "credit", t.creditAccount, shownAmount);
  }

  void checkDate(const std::string& where, std::string_view field) {
    const std::optional<CalendarDate> date = readLedgerDate(field);
    if (!date) {
      // A field gets at most one date finding: the two-digit test needs a date that could be read.
      add(where, "the date " + quotedField(field) + " is no date of the calendar");
    } else if (!twoDigitsGiveBack(*date)) {
      add(where, "the date " + quotedField(field) + " is " + isoDate(*date) +
                     ", a year that two digits do not give back");
    }
  }

  void checkAmount(const std::string& where, std::string_view field,
                   const std::optional<double>& value) {
    // No value means overflow, and the text is then not judged further, as the findings below have
    // to print the value.
    if (!value) {
      add(where, "the amount " + quotedField(field) +
                     " is beyond the number range: every listing and report stops at it with "
                     "\"Overflow\"");
      return;
    }
    switch (numberTextFit(field)) {
      case NumberTextFit::kWhole:
        return;
      case NumberTextFit::kNoDigits:
        add(where, "the amount " + quotedField(field) + " is no number: the program reads it as " +
                       decimalAmount(*value));
        return;
      case NumberTextFit::kTextAfter:
        add(where, "the amount " + quotedField(field) +
                       " has text after its number: the program reads it as " +
                       decimalAmount(*value));
        return;
    }
  }

  // Gives at most one finding for a side, the gravest first: an account outside the totals, then
  // one missing from the chart, then one found there although its text is not wholly a number.
  void checkPosting(const std::string& where, std::string_view side, std::string_view field,
                    const std::string& amount) {
    const std::string account = "the " + std::string(side) + " account " + quotedField(field);
    const std::optional<int> index = accountIndex(field);
    if (!index) {
      add(where, account + " is outside the accounts 0 to " + std::to_string(kMaxAccountIndex) +
                     " that the totals hold: the summary and the statements leave its " + amount +
                     " out");
    } else if (!chartIndexes_.contains(*index)) {
      // The reading in brackets is added when the text is not wholly a number, since the account
      // looked up may then differ from what the user sees quoted.
      add(where, account +
                     (numberTextFit(field) == NumberTextFit::kWhole
                          ? ""
                          : " (read as " + accountValueText(field) + ")") +
                     " is not in the chart: no report shows its " + amount);
    } else if (numberTextFit(field) != NumberTextFit::kWhole) {
      add(where, account + " is no account number as typed: the program reads it as " +
                     accountValueText(field));
    }
  }

  void checkAccount(std::size_t i) {
    const ChartAccount& a = ledger_.chart[i];
    const int sequence = static_cast<int>(i + 1);
    const std::string where = "account record " + std::to_string(sequence);
    if (allZeroBytes(a.accountNumber) && allZeroBytes(a.accountName) &&
        allZeroBytes(a.accountType)) {
      add(where, "the record was never written: all its bytes are zero");
      return;
    }
    checkControlBytes(where, "account number", a.accountNumber);
    checkControlBytes(where, "name", a.accountName);
    checkControlBytes(where, "type", a.accountType);

    const std::string number = "the account number " + quotedField(a.accountNumber);
    const std::optional<int> index = accountIndex(a.accountNumber);
    if (!index) {
      add(where, number + " is outside 0 to " + std::to_string(kMaxAccountIndex) +
                     ", the accounts the totals hold: the summary and the statements leave the "
                     "account out");
    } else if (const NumberTextFit fit = numberTextFit(a.accountNumber);
               fit != NumberTextFit::kWhole) {
      add(where,
          number +
              (fit == NumberTextFit::kNoDigits ? " is no number" : " has text after its number") +
              ": the program reads it as " + accountValueText(a.accountNumber));
    }
    // Runs even for a number outside the totals, and compares rounded values rather than texts, so
    // two different spellings of one number count as a repeat.
    const int rounded = roundedAccountNumber(a.accountNumber);
    // try_emplace keeps the entry already there. If records 2, 5 and 9 share a number, the
    // findings for 5 and 9 both name record 2.
    if (const auto [first, isFirst] = firstSequenceOf_.try_emplace(rounded, sequence); !isFirst) {
      add(where, number + " is also that of account record " + std::to_string(first->second) +
                     ": the reports give both accounts the same totals");
    }
    if (!accountTypeOf(a.accountType)) {
      add(where, "the type " + quotedField(a.accountType) +
                     " is none of A, L, C, R, E: no statement lists the account");
    }
  }

  void checkCompany() {
    const std::string where = "company record";
    checkControlBytes(where, "company name", ledger_.companyName);
    const std::uint64_t wholeRecords = wholeRecordsIn(ledger_.journalBytes, kRecordLength);
    const std::string_view field = ledger_.lastTransaction;
    const NumberScan scan = scanNumber(field);
    // Text after the number is enough to disagree. A field without digits is not refused here but
    // judged by its scanned value, which must equal the count of whole records exactly.
    const bool agrees = numberTextFit(field) != NumberTextFit::kTextAfter && !scan.overflow &&
                        scan.value == static_cast<double>(wholeRecords);
    if (!agrees) {
      add(where, "the last transaction number " + quotedField(field) + " is not the " +
                     records(wholeRecords, "whole") + " of the journal");
    }
  }

  void checkFiles() {
    const struct {
      const char* file;
      std::uint64_t bytes;
      const char* meaning;
    } files[] = {
        {"journal", ledger_.journalBytes, "the program does not count it as a transaction"},
        {"chart", ledger_.chartBytes, "the program reads it as an account, its missing bytes zero"},
        {"company file", ledger_.companyBytes, "the program reads its missing bytes as zero"},
    };
    for (const auto& file : files) {
      // The remainder is the length of the cut record. An empty file or one of whole records gives
      // 0 and no finding.
      if (const std::uint64_t part = file.bytes % kRecordLength; part != 0) {
        add("files", "the " + std::string(file.file) + " ends in a record cut short, " +
                         std::to_string(part) + " of its " + std::to_string(kRecordLength) +
                         " bytes: " + file.meaning);
      }
    }
    if (ledger_.journalRecordsLeftOut > 0) {
      // The cast comes after the test for more than zero, so a negative count cannot turn into a
      // huge one.
      add("files", "the journal holds " +
                       records(static_cast<std::uint64_t>(ledger_.journalRecordsLeftOut), "") +
                       " after the " + std::to_string(kMaxJournalRecords) +
                       " that the program reads: no listing or report shows them");
    }
    if (ledger_.chartRecordsLeftOut > 0) {
      add("files", "the chart holds " +
                       records(static_cast<std::uint64_t>(ledger_.chartRecordsLeftOut), "") +
                       " after the " + std::to_string(kMaxAccounts) +
                       " that the program reads: no listing or report shows them");
    }
  }

  const StoredLedger& ledger_;
  // Holds indexes from accountIndex, while the map below is keyed by roundedAccountNumber, which
  // also covers accounts without an index.
  std::set<int> chartIndexes_;
  std::map<int, int> firstSequenceOf_;  // rounded account number -> first sequence number
  std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> recordFindings(const StoredLedger& ledger) {
  return RecordChecker(ledger).run();
}

}  // namespace brambledge
