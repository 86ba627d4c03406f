#include "close_command.h"

#include <set>

#include "close_error.h"
#include "closing_entries.h"
#include "closing_proof.h"
#include "common/command_error.h"
#include "common/ledger_reader.h"
#include "common/new_ledger.h"
#include "common/output_text.h"
#include "opening_amounts.h"
#include "opening_date.h"
#include "services/fatal.h"
#include "services/spool_printer_port.h"
#include "shell/history_entry.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

std::string quoted(const std::string& text) { return "\"" + oneLineText(text) + "\""; }

// NEW's three file names, once no rule of the program refuses them and none
// of them is a file of OLD. By name: NEW's names are refused before any
// file of it is written.
LedgerFileNames newLedgerNames(const std::string& newBase, const std::string& oldBase,
                               FileSeam& seam) {
  LedgerNames names = ledgerFileNames(newBase, kDefaultSpoolPath, seam);
  if (names.refusal != BaseNameRefusal::kNone) {
    throw CloseError("the new ledger " + quoted(newBase) +
                     " cannot be named so: " + std::string(refusalMessage(names.refusal)));
  }
  const LedgerFileNames old = fileNamesOf(oldBase);
  const LedgerFileNames& files = names.files;
  if (sameDiskFile(seam, files.journal, old.journal)) {
    throw CloseError("the new ledger " + quoted(newBase) + " is the ledger " + quoted(oldBase) +
                     " itself");
  }
  for (const std::string& file : {files.journal, files.chart, files.company}) {
    for (const std::string& oldFile : {old.journal, old.chart, old.company}) {
      if (sameDiskFile(seam, file, oldFile)) {
        throw CloseError("the new ledger's file " + quoted(file) + " is the file " +
                         quoted(oldFile) + " of " + quoted(oldBase));
      }
    }
  }
  return files;
}

// NEW's three file names, as newLedgerNames gives them, once none exists.
LedgerFileNames newLedgerFiles(const std::string& newBase, const std::string& oldBase,
                               FileSeam& seam) {
  const LedgerFileNames files = newLedgerNames(newBase, oldBase, seam);
  try {
    if (const auto file = existingFile(files, seam)) {
      throw CloseError(quoted(*file) + " exists already: a ledger is never written over");
    }
  } catch (const CommandError& lookFailed) {
    throw CloseError(lookFailed.what());
  }
  return files;
}

// The books of a ledger, read as brambledge-export reads them.
StoredLedger readLedgerBooks(const std::string& baseName, FileSeam& seam) {
  try {
    return readStoredLedger(baseName, seam);
  } catch (const LedgerInUseError&) {
    throw CloseError("the ledger " + quoted(baseName) +
                     " is open in Brambledge: close it once the program has ended");
  } catch (const CommandError& error) {
    throw CloseError(error.what());
  } catch (const ProgramStop& stop) {
    throw CloseError("cannot read the ledger " + quoted(baseName) + ": " +
                     std::string(errorMessage(stop.errorNumber())));
  }
}

std::string openingDate(const CloseOptions& options, const Books& books) {
  if (options.date) return *options.date;
  std::vector<std::string> dates;
  for (const JournalTransaction& transaction : books.journal) dates.push_back(transaction.date);
  if (const auto date = firstOfJanuaryAfter(dates)) return *date;
  throw CloseError("no date of " + quoted(options.oldBase) +
                   " gives the first of January after it: give the opening date with --date");
}

void requireProof(const std::vector<std::string>& differences, const std::string& newBase) {
  if (differences.empty()) return;
  std::string message =
      "the new ledger " + quoted(newBase) + " would not open as the old one closed:";
  for (const std::string& difference : differences) message += " " + difference + ";";
  message.back() = '.';
  throw CloseError(message);
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string transactionLines(const Books& books) {
  std::string text = "TRANSACTION  DATE      DESCRIPTION               AMOUNT  DEBIT  CREDIT\n";
  for (std::size_t i = 0; i < books.journal.size(); ++i) {
    const JournalTransaction& transaction = books.journal[i];
    text += rightAligned(std::to_string(i + 1), 11) + "  " +
            padded(fieldText(transaction.date), 8) + "  " +
            padded(fieldText(transaction.description), 20) + "  " +
            rightAligned(fieldText(transaction.amount), 10) + "  " +
            rightAligned(fieldText(transaction.debitAccount), 5) + "  " +
            rightAligned(fieldText(transaction.creditAccount), 6) + "\n";
  }
  return text;
}

// The accounts that open with a balance: those the opening transactions
// name.
std::size_t accountsOpened(const Books& books) {
  std::set<int> indexes;
  for (const JournalTransaction& transaction : books.journal) {
    for (const std::string* side : {&transaction.debitAccount, &transaction.creditAccount}) {
      if (const auto index = accountIndex(*side)) indexes.insert(*index);
    }
  }
  return indexes.size();
}

std::string counted(std::size_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summaryLine(const std::string& label, double amount, const std::string& beside = "") {
  return "  " + padded(label, 40) + rightAligned(carriedAmountText(amount), 14) + beside + "\n";
}

std::string summary(const CloseOptions& options, const Books& opened, const ClosingFigures& closed,
                    const RetainedEarnings& retained, const std::string& date) {
  const BalanceSheet& sheet = closed.sheet;
  const double netIncome = *closed.income.netIncome;
  const std::string what =
      counted(opened.journal.size(), "opening transaction", "opening transactions") + ", " +
      counted(accountsOpened(opened), "account with a balance", "accounts with a balance");
  std::string text = options.dryRun
                         ? "Dry run: " + quoted(options.oldBase) + " would close into " +
                               quoted(options.newBase) + " on " + fieldText(date) + " with " +
                               what + ". Nothing is written.\n"
                         : quoted(options.oldBase) + " is closed into " + quoted(options.newBase) +
                               " on " + fieldText(date) + ": " + what + ".\n";
  text += summaryLine("total assets", *sheet.totalAssets);
  text += summaryLine("total liabilities", -*sheet.totalLiabilities);
  text += summaryLine("net income", netIncome);
  // Capital is shown as a credit, so the folded account (drawings, a debit)
  // and what it takes from the year's income show negative.
  const double folded = foldedBalance(closed, retained);
  if (retained.folded) {
    text += summaryLine("folded into it, " + accountLabel(retained.folded->account), -folded);
  }
  text += summaryLine("retained earnings, " + accountLabel(retained.account),
                      netIncome - folded - closed.income.totals.balance[retained.index],
                      "  (" + carriedAmountText(netIncome - folded) + " retained)");
  text += summaryLine("liabilities plus capital", *sheet.liabilitiesPlusCapital);
  return text;
}

}  // namespace

std::optional<MendedLedger> mendNewLedger(const CloseOptions& options, FileSeam& seam) {
  try {
    return mendUnfinishedLedger(newLedgerNames(options.newBase, options.oldBase, seam), seam);
  } catch (const CommandError& error) {
    throw CloseError(error.what());
  }
}

std::string closeLedger(const CloseOptions& options, FileSeam& seam,
                        std::vector<std::string>& uncarried) {
  const LedgerFileNames newFiles = newLedgerFiles(options.newBase, options.oldBase, seam);
  const StoredLedger old = readLedgerBooks(options.oldBase, seam);
  const ClosingFigures closed = closingFigures(old, options.oldBase);

  uncarried = uncarriedRecords(old, closed.income.totals);
  if (options.strict && !uncarried.empty()) {
    throw CloseError("--strict: " + quoted(options.oldBase) +
                     " holds what cannot be carried (listed above)");
  }
  if (!sameToTheCent(*closed.sheet.totalAssets, *closed.sheet.liabilitiesPlusCapital)) {
    throw CloseError("the balance sheet of " + quoted(options.oldBase) +
                     " does not balance: total assets " + figureText(*closed.sheet.totalAssets) +
                     ", liabilities plus capital " +
                     figureText(*closed.sheet.liabilitiesPlusCapital) +
                     (uncarried.empty() ? "" : " (see what cannot be carried, above)"));
  }
  const RetainedEarnings retained = retainedEarnings(old, options.retained, options.fold);
  const std::string date = openingDate(options, old);

  Books opened{old.companyName, old.chart,
               openingTransactions(old, closed.income.totals, retained, date)};
  if (opened.journal.size() > static_cast<std::size_t>(kMaxLastTransaction)) {
    throw CloseError(std::to_string(opened.journal.size()) +
                     " opening transactions are needed, and a journal holds at most 999");
  }

  const auto proveOpensAsClosed = [&](const Books& books) {
    requireProof(closingDifferences(old, closed, closingFigures(books, options.newBase), retained),
                 options.newBase);
  };
  if (options.dryRun) {
    proveOpensAsClosed(opened);
    return transactionLines(opened) + summary(options, opened, closed, retained, date);
  }
  try {
    writeNewLedger(opened, newFiles, seam, {"brambledge-close", kCloseOperation},
                   [&](const std::string& writtenBase) {
                     proveOpensAsClosed(readLedgerBooks(writtenBase, seam));
                   });
  } catch (const CommandError& error) {
    throw CloseError(error.what());
  }
  return summary(options, opened, closed, retained, date);
}

}  // namespace brambledge
