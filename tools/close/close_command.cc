/*
 * Closes one ledger into a new one by working out its opening books in memory and proving them
 * against the old closing figures. closeLedger settles the new names first, reads the old books
 * and the history's head under one lock, computes the closing figures and derives the opening
 * transactions. A dry run proves the books in memory; a real run gives writeNewLedger a callback
 * that reads the written files back and proves those. A ProgramStop during a read is rethrown as
 * the error that ledgerUnreadable makes.
 */
#include "close_command.h"

#include <set>

#include "closing_entries.h"
#include "closing_proof.h"
#include "common/command_error.h"
#include "common/history_check.h"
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

// NEW's three file names, once no rule of the program refuses them and none
// of them is a file of OLD. By name: NEW's names are refused before any
// file of it is written.
LedgerFileNames newLedgerNames(const std::string& newBase, const std::string& oldBase,
                               FileSeam& seam) {
  LedgerNames names = ledgerFileNames(newBase, kDefaultSpoolPath, seam);
  if (names.refusal != BaseNameRefusal::kNone) {
    throw refusal("the new ledger " + quotedName(newBase) +
                  " cannot be named so: " + std::string(refusalMessage(names.refusal)));
  }
  const LedgerFileNames old = fileNamesOf(oldBase);
  const LedgerFileNames& files = names.files;
  // The journals are compared first for the sake of the message: naming the old ledger as the new
  // one is told as such, not as a clash of single files.
  if (sameDiskFile(seam, files.journal, old.journal)) {
    throw refusal("the new ledger " + quotedName(newBase) + " is the ledger " +
                  quotedName(oldBase) + " itself");
  }
  // All nine pairs are compared, because a file of the new ledger may be a different file of the
  // old one, its chart the old journal for instance.
  for (const std::string& file : {files.journal, files.chart, files.company}) {
    for (const std::string& oldFile : {old.journal, old.chart, old.company}) {
      if (sameDiskFile(seam, file, oldFile)) {
        throw refusal("the new ledger's file " + quotedName(file) + " is the file " +
                      quotedName(oldFile) + " of " + quotedName(oldBase));
      }
    }
  }
  return files;
}

// NEW's three file names, as newLedgerNames gives them, once none exists.
LedgerFileNames newLedgerFiles(const std::string& newBase, const std::string& oldBase,
                               FileSeam& seam) {
  const LedgerFileNames files = newLedgerNames(newBase, oldBase, seam);
  if (const auto file = existingFile(files, seam)) {
    throw refusal(quotedName(*file) + " exists already: a ledger is never written over");
  }
  return files;
}

// The books of a ledger, read as brambledge-export reads them.
StoredLedger readLedgerBooks(const std::string& baseName, FileSeam& seam) {
  try {
    return readStoredLedger(baseName, seam);
  } catch (const ProgramStop& stop) {
    throw ledgerUnreadable(baseName, stop);
  }
}

// The old ledger's books, and its history's head read under the same lock:
// the new ledger's history begins with it, so that the years form one
// chain.
StoredLedger readOldLedger(const std::string& baseName, FileSeam& seam, std::string& head) {
  try {
    return readStoredLedger(baseName, seam, [&](const StoredLedger&, const LedgerFileNames& names) {
      // Without a history `head` is left as the caller passed it, which is empty in closeLedger.
      if (const std::optional<HistoryAnchor> anchor = historyHead(names, seam)) {
        head = anchorText(*anchor);
      }
    });
  } catch (const ProgramStop& stop) {
    throw ledgerUnreadable(baseName, stop);
  }
}

std::string openingDate(const CloseOptions& options, const Books& books) {
  // A date given by option wins, and the journal's dates are then not looked at.
  if (options.date) return *options.date;
  std::vector<std::string> dates;
  for (const JournalTransaction& transaction : books.journal) dates.push_back(transaction.date);
  if (const auto date = firstOfJanuaryAfter(dates)) return *date;
  throw refusal("no date of " + quotedName(options.oldBase) +
                " gives the first of January after it: give the opening date with --date");
}

void requireProof(const std::vector<std::string>& differences, const std::string& newBase) {
  if (differences.empty()) return;
  std::string message =
      "the new ledger " + quotedName(newBase) + " would not open as the old one closed:";
  for (const std::string& difference : differences) message += " " + difference + ";";
  // Each difference was added with a ";" after it, so the last one becomes the full stop: "a; b;"
  // ends as "a; b."
  message.back() = '.';
  throw refusal(message);
}

// A text longer than the width is kept whole: the columns after it shift, but no character is
// lost. The same holds for rightAligned.
std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string transactionLines(const Books& books) {
  // The heading is spaced by hand for column widths of 11, 8, 20, 10, 5 and 6 with two spaces
  // between; a change of a width below needs the same change here.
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
  // A set, because an account named by several transactions, as the balancing side may be, counts
  // once. A side that gives no index is not counted.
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
  // The optional figures are read here without a test, so `closed` must come with all of them set.
  const double netIncome = *closed.income.netIncome;
  const std::string what =
      counted(opened.journal.size(), "opening transaction", "opening transactions") + ", " +
      counted(accountsOpened(opened), "account with a balance", "accounts with a balance");
  std::string text = options.dryRun
                         ? "Dry run: " + quotedName(options.oldBase) + " would close into " +
                               quotedName(options.newBase) + " on " + fieldText(date) + " with " +
                               what + ". Nothing is written.\n"
                         : quotedName(options.oldBase) + " is closed into " +
                               quotedName(options.newBase) + " on " + fieldText(date) + ": " +
                               what + ".\n";
  text += summaryLine("total assets", *sheet.totalAssets);
  // The sign of the liabilities is turned for display, while liabilitiesPlusCapital below is
  // printed as it stands.
  text += summaryLine("total liabilities", -*sheet.totalLiabilities);
  text += summaryLine("net income", netIncome);
  // Capital is shown as a credit, so the folded account (drawings, a debit)
  // and what it takes from the year's income show negative.
  const double folded = foldedBalance(closed, retained);
  if (retained.folded) {
    text += summaryLine("folded into it, " + accountLabel(retained.folded->account), -folded);
  }
  // Balances carry credits as negative, so subtracting one adds it. With a net income of 1000, a
  // folded debit of 200 and an old balance of -5000, the line shows 1000 - 200 + 5000 = 5800, with
  // 800 retained beside it.
  text += summaryLine("retained earnings, " + accountLabel(retained.account),
                      netIncome - folded - closed.income.totals.balance[retained.index],
                      "  (" + carriedAmountText(netIncome - folded) + " retained)");
  text += summaryLine("liabilities plus capital", *sheet.liabilitiesPlusCapital);
  return text;
}

}  // namespace

std::optional<MendedLedger> mendNewLedger(const CloseOptions& options, FileSeam& seam) {
  // Takes the names without the test for existing files that newLedgerFiles makes: a ledger to be
  // mended may already have files standing.
  return mendUnfinishedLedger(newLedgerNames(options.newBase, options.oldBase, seam), seam);
}

std::string closeLedger(const CloseOptions& options, FileSeam& seam,
                        std::vector<std::string>& uncarried) {
  // Comes before the old ledger is read, so a refused name or an existing file ends the run
  // without taking the old ledger's lock.
  const LedgerFileNames newFiles = newLedgerFiles(options.newBase, options.oldBase, seam);
  std::string oldHead;
  const StoredLedger old = readOldLedger(options.oldBase, seam, oldHead);
  const ClosingFigures closed = closingFigures(old, options.oldBase);

  // Filled through the caller's reference before the refusals below, so the caller still has the
  // lines when one of them throws; their messages point to that list.
  uncarried = uncarriedRecords(old, closed.income.totals);
  if (options.strict && !uncarried.empty()) {
    throw refusal("--strict: " + quotedName(options.oldBase) +
                  " holds what cannot be carried (listed above)");
  }
  // Opening transactions are derived from the balances, so a sheet that is out by a cent or more
  // is refused before they are worked out.
  if (!sameToTheCent(*closed.sheet.totalAssets, *closed.sheet.liabilitiesPlusCapital)) {
    throw refusal("the balance sheet of " + quotedName(options.oldBase) +
                  " does not balance: total assets " + figureText(*closed.sheet.totalAssets) +
                  ", liabilities plus capital " + figureText(*closed.sheet.liabilitiesPlusCapital) +
                  (uncarried.empty() ? "" : " (see what cannot be carried, above)"));
  }
  const RetainedEarnings retained = retainedEarnings(old, options.retained, options.fold);
  const std::string date = openingDate(options, old);

  // Company name and chart are carried over unchanged; the journal alone is new.
  Books opened{old.companyName, old.chart,
               openingTransactions(old, closed.income.totals, retained, date)};
  if (opened.journal.size() > static_cast<std::size_t>(kMaxLastTransaction)) {
    throw refusal(std::to_string(opened.journal.size()) +
                  " opening transactions are needed, and a journal holds at most 999");
  }

  // Computes the closing figures of the new books afresh and compares them with the old ones, so
  // the proof does not rest on the arithmetic that made the opening transactions.
  const auto proveOpensAsClosed = [&](const Books& books) {
    requireProof(closingDifferences(old, closed, closingFigures(books, options.newBase), retained),
                 options.newBase);
  };
  if (options.dryRun) {
    // Comes after the same refusals as a real run, but proves the books in memory, as there are no
    // files to read back.
    proveOpensAsClosed(opened);
    return transactionLines(opened) + summary(options, opened, closed, retained, date);
  }
  // The old history's head goes along with the operation, for the new history to begin with.
  writeNewLedger(opened, newFiles, seam, {"brambledge-close", kCloseOperation, oldHead},
                 [&](const std::string& writtenBase) {
                   // Reads under the base name that writeNewLedger hands over, not
                   // options.newBase, so the proof covers the files as written at that moment.
                   proveOpensAsClosed(readLedgerBooks(writtenBase, seam));
                 });
  return summary(options, opened, closed, retained, date);
}

}  // namespace brambledge
