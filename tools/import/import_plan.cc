#include "import_plan.h"

#include <set>

#include "book_balance.h"
#include "common/output_text.h"
#include "shell/ledger_layout.h"

namespace brambledge {

namespace {

// A field's bytes as storeLeft leaves them: cut or padded with blanks.
std::string stored(std::string_view text, std::size_t width) {
  std::string field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// The five fields of a record as stored, one after another.
std::string recordKey(const JournalTransaction& transaction) {
  return stored(transaction.date, kDateField.width) +
         stored(transaction.description, kDescriptionField.width) +
         stored(transaction.amount, kAmountField.width) +
         stored(transaction.debitAccount, kDebitAccountField.width) +
         stored(transaction.creditAccount, kCreditAccountField.width);
}

void checkAssertions(ImportPlan& plan, const Books& books, const ChartAccounts& chart) {
  const Books after = booksAfter(plan, books);
  for (const PlannedRow& row : plan.rows) {
    if (row.outcome == RowOutcome::kRefused) continue;
    for (const BalanceAssertion& assertion : row.source.assertions) {
      const std::string place = row.source.file + " line " + std::to_string(assertion.line);
      const ChartEntry* account = journalAccount(assertion.account.text, chart);
      if (account == nullptr) {
        plan.failedAssertions.push_back(place + ": the balance assertion's account \"" +
                                        assertion.account.text + "\" is not in the chart");
        continue;
      }
      const double balance = balanceUpTo(after, account->index, row.source.date);
      if (sameToTheCent(balance, assertion.balance)) continue;
      plan.failedAssertions.push_back(place + ": the balance of " + account->number + " on " +
                                      isoDate(row.source.date) + " would be " + centsText(balance) +
                                      ", and the journal asserts " + centsText(assertion.balance));
    }
  }
}

}  // namespace

Books booksAfter(const ImportPlan& plan, const Books& books) {
  std::vector<JournalTransaction> added;
  for (const PlannedRow& row : plan.rows) {
    if (row.outcome == RowOutcome::kAdded) added.push_back(row.formed.record);
  }
  return booksWith(books, added);
}

std::vector<AppendedRecord> ImportPlan::records() const {
  std::vector<AppendedRecord> records;
  for (const PlannedRow& row : rows) {
    if (row.outcome == RowOutcome::kAdded)
      records.push_back({row.formed.record, row.source.source});
  }
  return records;
}

ImportPlan planImport(std::vector<SourceRow> rows, const Books& books,
                      const ImportedSources& imported) {
  ImportPlan plan;
  plan.transactionsBefore = static_cast<int>(books.journal.size());
  const ChartAccounts chart(books);

  // The journal's records by their fields; each is taken by one row at most.
  std::multimap<std::string, int> journal;
  std::map<int, std::multimap<std::string, int>::iterator> byNumber;
  for (std::size_t i = 0; i < books.journal.size(); ++i) {
    const int number = static_cast<int>(i + 1);
    byNumber.emplace(number, journal.emplace(recordKey(books.journal[i]), number));
  }
  const auto take = [&](int number) {
    if (const auto found = byNumber.find(number); found != byNumber.end()) {
      journal.erase(found->second);
      byNumber.erase(found);
    }
  };
  // A row the history knows has its record already: no other row is matched
  // against that record.
  for (const SourceRow& source : rows) {
    if (const auto before = imported.find(source.source); before != imported.end()) {
      take(before->second.record);
    }
  }
  std::set<std::string> sourcesTaken;
  int next = plan.transactionsBefore;
  for (SourceRow& source : rows) {
    PlannedRow row;
    if (!source.leftOut.empty()) {
      row.source = std::move(source);
      row.outcome = RowOutcome::kLeftOut;
      ++plan.skipped;
      plan.rows.push_back(std::move(row));
      continue;
    }
    row.formed = formRecord(source, books, chart);
    row.source = std::move(source);
    if (!row.formed.refusal.empty()) {
      row.outcome = RowOutcome::kRefused;
      ++plan.refused;
    } else if (const auto before = imported.find(row.source.source); before != imported.end()) {
      row.outcome = RowOutcome::kImportedBefore;
      row.number = before->second.change;
    } else if (!sourcesTaken.insert(row.source.source).second) {
      row.outcome = RowOutcome::kRepeated;
    } else if (const auto same = journal.find(recordKey(row.formed.record));
               same != journal.end()) {
      row.outcome = RowOutcome::kInJournal;
      row.number = same->second;
      take(same->second);
    } else {
      row.outcome = RowOutcome::kAdded;
      row.number = ++next;
      ++plan.added;
    }
    if (row.outcome != RowOutcome::kAdded && row.outcome != RowOutcome::kRefused) ++plan.skipped;
    plan.rows.push_back(std::move(row));
  }
  if (next <= kMaxLastTransaction) checkAssertions(plan, books, chart);
  if (next > kMaxLastTransaction) {
    const int room = std::max(0, kMaxLastTransaction - plan.transactionsBefore);
    plan.limitRefusal = "the import would make " + std::to_string(next) +
                        " transactions, and a journal holds at most 999: " + std::to_string(room) +
                        " of the " + std::to_string(plan.added) +
                        " would fit. brambledge-close starts next year's ledger.";
  }
  return plan;
}

}  // namespace brambledge
