/*
 * Builds a journal record from one source row, or the reason it cannot be built. The steps run in
 * a fixed order, description, date, amount, then accounts, and the first that fails sets the
 * refusal and ends the work. Accounts come from a list made once from the chart; a side the source
 * leaves open is taken from the books' own transactions, found by the description already formed.
 */
#include "record_form.h"

#include <cstdio>

#include "amount_text.h"
#include "common/ledger_date.h"
#include "common/output_text.h"
#include "import_rules.h"
#include "services/cp437.h"
#include "services/trimmed.h"
#include "shell/account_numbers.h"
#include "shell/ledger_layout.h"
#include "source_text.h"

namespace brambledge {

namespace {

// The text without case, blanks and zero bytes, for comparing descriptions
// and names.
std::string folded(std::string_view text) {
  std::string key;
  for (const char c : text) {
    // Blanks inside the text go too, so "Coffee Shop" and "COFFEESHOP" both give COFFEESHOP.
    if (c == ' ' || c == '\0') continue;
    // Only a to z change; bytes of accented letters are compared as they are.
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

std::string label(const ChartEntry& entry) {
  return entry.name.empty() ? entry.number : entry.number + " " + entry.name;
}

}  // namespace

const ChartEntry* journalAccount(std::string_view name, const ChartAccounts& chart) {
  const std::size_t colon = name.rfind(':');
  const std::string_view last =
      trimmed(colon == std::string_view::npos ? name : name.substr(colon + 1), " ");
  // In "Assets:01 CASH" the last part is "01 CASH" and its first word "01"; without a blank the
  // whole part is tested.
  const std::string_view number = last.substr(0, last.find(' '));
  if (isAccountNumberText(number)) {
    const auto index = accountIndex(number);
    // A number the chart lacks ends the search here: it is not tried as a name.
    return index ? chart.byIndex(*index) : nullptr;
  }
  return chart.byName(last);
}

namespace {

// Serves one row only, since form() moves the result out of formed_. It holds references, so the
// row, books and chart must outlive it.
class RecordFormer {
 public:
  RecordFormer(const SourceRow& row, const Books& books, const ChartAccounts& chart)
      : row_(row), books_(books), chart_(chart) {}

  FormedRow form() {
    formed_.refusal = row_.refusal;
    if (!formed_.refusal.empty()) return std::move(formed_);
    // Must come before formAccounts, because learnAccount searches the books by the description
    // stored here.
    formDescription();
    if (const auto date = programDate(row_.date)) {
      formed_.record.date = *date;
    } else {
      return refused(
          "the year " + std::to_string(row_.date.year) + " is not one that two digits give back (" +
          std::to_string(kFirstTwoDigitYear) + " to " + std::to_string(kLastTwoDigitYear) + ")");
    }
    if (const auto amount = amountFieldText(row_.amount)) {
      formed_.record.amount = *amount;
    } else {
      return refused("the amount " + row_.amount +
                     " cannot be written in the 10 characters of the amount field within half a "
                     "cent");
    }
    // formAccounts has set the refusal itself by the time it returns false.
    if (!formAccounts()) return std::move(formed_);
    // The record gets the number as the chart stores it, not as the source wrote it.
    formed_.record.debitAccount = formed_.debit->number;
    formed_.record.creditAccount = formed_.credit->number;
    return std::move(formed_);
  }

 private:
  FormedRow refused(const std::string& reason) {
    formed_.refusal = reason;
    return std::move(formed_);
  }

  void formDescription() {
    const PcText text = pcTextOf(trimmed(row_.description, " "));
    formed_.questionMarks = text.questionMarks;
    const std::string bytes(trimmed(text.bytes, " "));
    // The cut is made on the PC bytes, one to a character, so it cannot split a character as a cut
    // in UTF-8 could.
    formed_.record.description = bytes.substr(0, kDescriptionField.width);
    if (bytes.size() > kDescriptionField.width) formed_.cutFrom = cp437ToUtf8(bytes);
  }

  // The account the source names; none, with the refusal set, when the
  // chart has none such. A learned account is left for learnAccount.
  bool findNamed(const AccountName& name, const ChartEntry*& entry) {
    switch (name.kind) {
      case AccountName::Kind::kLearned:
        // The entry is still null here; true means only that nothing is refused yet.
        return true;
      case AccountName::Kind::kNumber: {
        const auto index = accountIndex(name.text);
        entry = index ? chart_.byIndex(*index) : nullptr;
        break;
      }
      case AccountName::Kind::kJournalName:
        entry = journalAccount(name.text, chart_);
        break;
    }
    if (entry == nullptr) {
      formed_.refusal = "the account " + quotedName(name.text) + " is not in the chart";
      return false;
    }
    return true;
  }

  // The other account of the latest transaction with the same description:
  // the side that is not the known account, or, when neither is, the side
  // the account to learn takes.
  bool learnAccount(bool learnDebit) {
    // A reference to the pointer, so that assigning it fills the side in formed_. The other side
    // must already be found, as known is dereferenced below.
    const ChartEntry*& learned = learnDebit ? formed_.debit : formed_.credit;
    const ChartEntry* known = learnDebit ? formed_.credit : formed_.debit;
    const std::string key = folded(formed_.record.description);
    // Runs from the newest transaction down to index 0. An empty key skips the loop, or a blank
    // description would match any blank one in the books.
    for (std::size_t i = books_.journal.size(); !key.empty() && i-- > 0;) {
      const JournalTransaction& transaction = books_.journal[i];
      if (folded(transaction.description) != key) continue;
      const auto debit = accountIndex(transaction.debitAccount);
      const auto credit = accountIndex(transaction.creditAccount);
      // Say the credit is known as 01 and the debit is to be learned. A transaction of debit 52,
      // credit 01 gives 52 from its debit; one of debit 01, credit 52 gives 52 from its credit.
      // With debit 52 and credit 03 neither is known, and the debit, 52, is taken.
      const bool takeDebit = debit != known->index && (credit == known->index || learnDebit);
      const std::string& text = takeDebit ? transaction.debitAccount : transaction.creditAccount;
      const auto index = takeDebit ? debit : credit;
      learned = index ? chart_.byIndex(*index) : nullptr;
      const std::string number = std::to_string(i + 1);
      // The latest match decides: when its account is not in the chart the row is refused, and
      // older matches are not tried.
      if (learned == nullptr) {
        formed_.refusal = "the account " + quotedName(std::string(trimmed(text, kFieldPadding))) +
                          " of transaction " + number +
                          ", which has the same description, is not in the chart";
        return false;
      }
      formed_.learned = std::string(learnDebit ? "the debit" : "the credit") + " account " +
                        label(*learned) + " learned from transaction " + number;
      return true;
    }
    formed_.refusal =
        "no rule gives the other account, and no transaction of the books has the description " +
        quotedName(cp437ToUtf8(formed_.record.description));
    return false;
  }

  bool formAccounts() {
    // Both sides are looked up before any learning, since learnAccount reads the known one. When
    // the debit fails, the credit is not looked up and the debit's refusal stands.
    if (!findNamed(row_.debit, formed_.debit) || !findNamed(row_.credit, formed_.credit)) {
      return false;
    }
    if (row_.debit.kind == AccountName::Kind::kLearned) return learnAccount(true);
    if (row_.credit.kind == AccountName::Kind::kLearned) return learnAccount(false);
    return true;
  }

  const SourceRow& row_;
  const Books& books_;
  const ChartAccounts& chart_;
  FormedRow formed_;
};

}  // namespace

ChartAccounts::ChartAccounts(const Books& books) {
  for (const ChartAccount& account : books.chart) {
    ChartEntry entry;
    entry.number = std::string(trimmed(account.accountNumber, kFieldPadding));
    if (entry.number.empty()) continue;  // never written, or no number at all
    const auto index = accountIndex(account.accountNumber);
    // Later records of an index already held are dropped, so byIndex has one answer.
    if (!index || byIndex(*index) != nullptr) continue;
    entry.index = *index;
    entry.name = fieldText(account.accountName);
    entries_.push_back(std::move(entry));
  }
}

// The pointer leads into entries_ and is kept in each FormedRow, so this object must outlive those
// rows. entries_ grows only in the constructor, which keeps the pointers good.
const ChartEntry* ChartAccounts::byIndex(int index) const {
  for (const ChartEntry& entry : entries_) {
    if (entry.index == index) return &entry;
  }
  return nullptr;
}

const ChartEntry* ChartAccounts::byName(std::string_view name) const {
  // Both names go through the same conversion before they are compared. An empty key matches
  // nothing; otherwise it would find the first account without a name.
  const std::string key = folded(pcTextOf(name).bytes);
  for (const ChartEntry& entry : entries_) {
    if (!key.empty() && folded(pcTextOf(entry.name).bytes) == key) return &entry;
  }
  return nullptr;
}

FormedRow formRecord(const SourceRow& row, const Books& books, const ChartAccounts& chart) {
  return RecordFormer(row, books, chart).form();
}

std::optional<std::string> programDate(const CalendarDate& date) {
  // The program's dates hold two digits of the year.
  if (date.year < kFirstTwoDigitYear || date.year > kLastTwoDigitYear) return std::nullopt;
  char text[32];
  // 5 January 2026 gives 01/05/26.
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", date.month, date.day, date.year % 100);
  return std::string(text);
}

}  // namespace brambledge
