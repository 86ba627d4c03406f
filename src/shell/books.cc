#include "shell/books.h"

#include <algorithm>

#include "services/numbers.h"

namespace brambledge {

int transactionCount(const RecordFiles& files) {
  return std::min(files.wholeRecords(kJournalFile), kMaxJournalRecords);
}

void readBooks(RecordFiles& files, const JournalRecord& journal, const AccountRecord& account,
               const CompanyRecord& company, Books& books) {
  files.readRecord(kCompanyFile, 1);
  books.companyName.assign(
      RecordFiles::fieldIn(files.recordBuffer(kCompanyFile), company.companyName));
  std::size_t accounts = 0;
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    if (accounts == books.chart.size()) books.chart.emplace_back();
    ChartAccount& stored = books.chart[accounts++];
    const std::string_view record = files.recordBuffer(kChartFile);
    stored.accountNumber.assign(RecordFiles::fieldIn(record, account.accountNumber));
    stored.accountName.assign(RecordFiles::fieldIn(record, account.accountName));
    stored.accountType.assign(RecordFiles::fieldIn(record, account.accountType));
  }
  books.chart.resize(accounts);
  books.journal.resize(static_cast<std::size_t>(transactionCount(files)));
  // The journal's records are whole (transactionCount), so they are taken
  // from the file's bytes as they lie; the buffer gets the last one after.
  const std::string_view records =
      files.recordsInPlace(kJournalFile, static_cast<int>(books.journal.size()));
  const std::size_t recordLength =
      books.journal.empty() ? 0 : records.size() / books.journal.size();
  int number = 0;
  for (JournalTransaction& stored : books.journal) {
    const std::string_view record =
        records.substr(static_cast<std::size_t>(number++) * recordLength, recordLength);
    stored.date.assign(RecordFiles::fieldIn(record, journal.date));
    stored.description.assign(RecordFiles::fieldIn(record, journal.description));
    stored.amount.assign(RecordFiles::fieldIn(record, journal.amount));
    stored.debitAccount.assign(RecordFiles::fieldIn(record, journal.debitAccount));
    stored.creditAccount.assign(RecordFiles::fieldIn(record, journal.creditAccount));
  }
  if (number > 0) files.readRecord(kJournalFile, number);
  books.amountsUnread = true;
}

void rereadUnchangedBooks(RecordFiles& files, const Books& books) {
  files.readRecord(kCompanyFile, 1);
  // readBooks stops at the chart's end or at its 100th record.
  files.readRecord(kChartFile, std::min(static_cast<int>(books.chart.size()) + 1, kMaxAccounts));
  if (!books.journal.empty())
    files.readRecord(kJournalFile, static_cast<int>(books.journal.size()));
}

namespace {

void readAmountValues(const Books& books) {
  books.amountValues.resize(books.journal.size());
  for (std::size_t index = 0; index < books.journal.size(); ++index) {
    const std::string& text = books.journal[index].amount;
    if (const std::optional<double> plain = plainDecimalValue(text)) {
      books.amountValues[index] = plain;
      continue;
    }
    const NumberScan scan = scanNumber(text);
    books.amountValues[index] = scan.overflow ? std::nullopt : std::optional<double>(scan.value);
  }
  books.amountsUnread = false;
}

}  // namespace

double amountOf(const Books& books, std::size_t index, CallSite where) {
  if (books.amountsUnread) readAmountValues(books);
  if (index < books.amountValues.size() && books.amountValues[index]) {
    return *books.amountValues[index];
  }
  return textToNumber(books.journal[index].amount, where);
}

}  // namespace brambledge
