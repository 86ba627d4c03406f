#include "export_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "book_writers.h"
#include "export_error.h"
#include "exported_books.h"
#include "ledger_reader.h"
#include "services/spool_printer_port.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_names.h"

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

bool anythingOdd(const OddRecordCounts& counts) {
  return counts.unknownAccountPostings > 0 || counts.unknownAccountTypes > 0 ||
         counts.amountsNotNumbers > 0 || counts.unreadableDates > 0 ||
         counts.neverWrittenRecords > 0 || counts.chartRecordsLeftOut > 0 ||
         counts.journalRecordsLeftOut > 0;
}

// The output may be no file of a ledger, nor the program's printer spool in
// the working folder, which holds hard copies not yet printed.
void refuseBooksAsOutput(const std::string& output, const std::string& baseName) {
  std::error_code error;
  for (const std::string& ledgerFile :
       {journalFileName(baseName), chartFileName(baseName), companyFileName(baseName)}) {
    if (std::filesystem::equivalent(output, ledgerFile, error)) {
      throw ExportError("the output \"" + output + "\" is the ledger's own file \"" + ledgerFile +
                        "\"");
    }
  }
  if (const auto other = ledgerWithFile(output)) {
    throw ExportError("the output \"" + output + "\" is a file of the ledger \"" + *other + "\"");
  }
  if (std::filesystem::equivalent(output, kDefaultSpoolPath, error)) {
    throw ExportError("the output \"" + output + "\" is the printer spool");
  }
}

std::string systemError(int error) { return std::strerror(error); }

void writeToFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw ExportError("cannot write \"" + path + "\": " + systemError(errno));
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    const int error = written ? errno : writeError;
    std::remove(path.c_str());
    throw ExportError("cannot write \"" + path + "\": " + systemError(error));
  }
}

void writeToStandardOutput(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    throw ExportError("cannot write to standard output: " + systemError(errno));
  }
}

}  // namespace

std::optional<std::string> exportLedger(const ExportOptions& options, FileSeam& seam) {
  if (options.output) refuseBooksAsOutput(*options.output, options.baseName);
  const ExportedBooks books = buildExportedBooks(readStoredLedger(options.baseName, seam));
  const std::string text = booksText(books, options);
  if (options.output) {
    writeToFile(*options.output, text);
  } else {
    writeToStandardOutput(text);
  }
  if (!anythingOdd(books.counts)) return std::nullopt;
  return oddRecordSummary(books);
}

}  // namespace brambledge
