#include "shell/books.h"

#include <algorithm>

namespace brambledge {

int transactionCount(const RecordFiles& files) {
  return std::min(files.wholeRecords(kJournalFile), kMaxJournalRecords);
}

Books readBooks(RecordFiles& files, const JournalRecord& journal, const AccountRecord& account,
                const CompanyRecord& company) {
  Books books;
  files.readRecord(kCompanyFile, 1);
  books.companyName = files.fieldValue(company.companyName);
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    books.chart.push_back({files.fieldValue(account.accountNumber),
                           files.fieldValue(account.accountName),
                           files.fieldValue(account.accountType)});
  }
  const int count = transactionCount(files);
  books.journal.reserve(static_cast<std::size_t>(count));
  for (int number = 1; number <= count; ++number) {
    files.readRecord(kJournalFile, number);
    const std::string_view record = files.recordBuffer(kJournalFile);
    auto field = [&](const Field& place) {
      return std::string(RecordFiles::fieldIn(record, place));
    };
    books.journal.push_back({field(journal.date), field(journal.description), field(journal.amount),
                             field(journal.debitAccount), field(journal.creditAccount)});
  }
  return books;
}

}  // namespace brambledge
