/*
 * Turns one stored ledger into text in the chosen format and delivers it to a file or standard
 * output. The steps run in a fixed order: the output name is checked, the ledger read and its
 * books built, unreadable dates refused, the whole text made in memory, and only then is the
 * output written. A refusal on the way therefore comes before the first byte of output. The
 * summary of odd records is returned for the caller to show.
 */
#include "export_command.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "book_writers.h"
#include "common/command_error.h"
#include "common/exported_books.h"
#include "common/ledger_reader.h"
#include "common/output_file.h"
#include "common/output_text.h"
#include "unreadable_dates.h"

namespace brambledge {

namespace {

std::string booksText(const ExportedBooks& books, const ExportOptions& options) {
  switch (options.format) {
    case ExportFormat::kBeancount:
      return beancountFile(books, options.baseName, options.commodity);
    case ExportFormat::kCsv:
      return csvTable(books, options.commodity);
    case ExportFormat::kLedger:
      break;
  }
  return ledgerJournal(books, options.baseName, options.commodity);
}

// A count added to OddRecordCounts needs its term here, or records of that kind alone bring no
// summary.
bool anythingOdd(const OddRecordCounts& counts) {
  return counts.unknownAccountPostings > 0 || counts.unknownAccountTypes > 0 ||
         counts.amountsNotNumbers > 0 || counts.unreadableDates > 0 ||
         counts.neverWrittenRecords > 0 || counts.chartRecordsLeftOut > 0 ||
         counts.journalRecordsLeftOut > 0 || counts.recordsCutShort > 0;
}

void writeToFile(FileSeam& seam, const std::string& path, const std::string& text) {
  if (const int error = replaceFileWith(seam, path, text); error != 0) {
    throw systemFailure(FailureKind::kCannotWrite, path, error);
  }
}

void writeToStandardOutput(const std::string& text) {
  // fwrite may only fill the stream's buffer, so a full disk can show itself first in fflush; both
  // are checked.
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw systemFailure(FailureKind::kCannotWrite, {}, errno);
  }
}

// Gathers every such transaction before throwing, so that one run names them all.
void refuseUnreadableDates(const ExportedBooks& books) {
  std::vector<std::string> transactions;
  for (const BookTransaction& transaction : books.transactions) {
    if (!transaction.dateUnreadable) continue;
    transactions.push_back("transaction " + std::to_string(transaction.number) + ": the date \"" +
                           oneLineText(transaction.typedDate) + "\" cannot be read");
  }
  if (!transactions.empty()) throw UnreadableDates(std::move(transactions));
}

}  // namespace

std::optional<std::string> exportLedger(const ExportOptions& options, FileSeam& seam) {
  if (options.output) refuseKeptOutput(seam, *options.output);
  const ExportedBooks books = buildExportedBooks(readStoredLedger(options.baseName, seam));
  if (!options.replaceUnreadableDates) refuseUnreadableDates(books);
  const std::string text = booksText(books, options);
  if (options.output) {
    writeToFile(seam, *options.output, text);
  } else {
    writeToStandardOutput(text);
  }
  if (!anythingOdd(books.counts)) return std::nullopt;
  return oddRecordSummary(books);
}

}  // namespace brambledge
