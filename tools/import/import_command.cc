/*
 * Runs one import, from the source files to the appended journal. importFiles reads the sources
 * into rows, checks and locks the ledger's files, deals with what a stopped run left, reads the
 * books, and plans the rows against them and the history. Only a plan that is not refused as a
 * whole, has something to add and is no dry run reaches appendToJournal. The order matters: the
 * books and the journal's size are read under the same lock the append is made under.
 */
#include "import_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <iterator>
#include <map>

#include "bank_statement.h"
#include "common/command_error.h"
#include "common/output_text.h"
#include "common/read_only_seam.h"
#include "csv_rows.h"
#include "import_history.h"
#include "import_plan.h"
#include "import_report.h"
#include "import_rules.h"
#include "input_file.h"
#include "journal_append.h"
#include "plain_journal.h"
#include "services/fatal.h"
#include "services/spool_printer_port.h"
#include "shell/books.h"
#include "shell/ledger_identity.h"
#include "shell/ledger_lock.h"
#include "shell/stopped_import.h"

namespace brambledge {

namespace {

constexpr std::string_view kJournalEndings[] = {".journal", ".ledger", ".hledger"};

// The ending alone decides, case included: "a.journal" is a journal, "a.JOURNAL" a bank statement
// that needs rules.
bool isJournalFile(const std::string& path) {
  for (const std::string_view ending : kJournalEndings) {
    if (path.ends_with(ending)) return true;
  }
  return false;
}

// Reads the sources, keeping the rules read and the closing balances found on the way; closings()
// is complete only once readAll has returned. The options and the seam are held by reference and
// must outlive it.
class RowsReader {
 public:
  RowsReader(const ImportOptions& options, FileSeam& seam) : options_(options), seam_(seam) {}

  std::vector<SourceRow> readAll() {
    std::vector<SourceRow> rows;
    for (const std::string& file : options_.files) {
      std::vector<SourceRow> read = readFile(file);
      rows.insert(rows.end(), std::make_move_iterator(read.begin()),
                  std::make_move_iterator(read.end()));
    }
    return rows;
  }

  const std::vector<ClosingBalance>& closings() const { return closings_; }

 private:
  std::vector<SourceRow> readFile(const std::string& file) {
    const std::string bytes =
        inputFileBytes(seam_, file, isJournalFile(file) ? "the journal" : "the statement");
    try {
      if (isJournalFile(file)) return readPlainJournal(bytes, file, options_.commodity);
      const ImportRules& rules = rulesFor(file);
      std::vector<SourceRow> rows = readBankStatement(bytes, rules, file);
      // Only a statement whose rules name a balance column can add a closing balance; a journal
      // has returned above.
      if (rules.columnOf(ColumnField::kBalance)) {
        if (auto closing = closingBalanceOf(rows, file, rules.account1)) {
          closings_.push_back(std::move(*closing));
        }
      }
      return rows;
    } catch (const CsvError& error) {
      throw refusal(quotedName(file) + " line " + std::to_string(error.line()) + ": " +
                    error.what());
    } catch (const JournalError& error) {
      throw refusal(quotedName(file) + " line " + std::to_string(error.line()) + ": " +
                    error.what());
    }
  }

  const ImportRules& rulesFor(const std::string& file) {
    // A rules file given in the options serves every statement; otherwise "bank.csv" has
    // "bank.csv.rules". A path already read is not read again.
    const std::string path = options_.rules.value_or(file + ".rules");
    if (const auto known = rules_.find(path); known != rules_.end()) return known->second;
    try {
      return rules_.emplace(path, readImportRules(inputFileBytes(seam_, path, "the rules")))
          .first->second;
    } catch (const RulesError& error) {
      throw refusal("the rules " + quotedName(path) +
                    (error.line() > 0 ? " line " + std::to_string(error.line()) : "") + ": " +
                    error.what());
    }
  }

  const ImportOptions& options_;
  FileSeam& seam_;
  // A map, since rulesFor hands out references, and a map's stay good as more rules are added.
  std::map<std::string, ImportRules> rules_;
  std::vector<ClosingBalance> closings_;
};

// The three files there as regular files.
void checkLedgerFiles(const std::string& baseName, const LedgerFileNames& names, FileSeam& seam) {
  for (const std::string* path : {&names.journal, &names.chart, &names.company}) {
    struct stat status {};
    // lstat shows a symbolic link as itself, and it passes here; checkHeldFiles refuses one that
    // is the journal.
    if (seam.lstat(path->c_str(), &status) != 0) {
      throw CommandError(
          Failure{.kind = FailureKind::kNoLedger, .ledger = baseName, .file = *path});
    }
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) {
      throw CommandError(
          Failure{.kind = FailureKind::kNotRegularFile, .ledger = baseName, .file = *path});
    }
  }
}

// The journal's status from its held descriptor.
struct stat heldJournalStatus(const LedgerLock& lock, const LedgerFileNames& names,
                              FileSeam& seam) {
  struct stat journal {};
  if (seam.fstat(lock.descriptorOf(names.journal), &journal) != 0) {
    throw systemFailure(FailureKind::kCannotExamine, names.journal, errno);
  }
  return journal;
}

// The files held, judged by the program's rule on what they are, and the
// journal with no other name: the new journal takes its name, which would
// cut a link. The journal's status from its held descriptor, whose owner
// and mode the new journal takes.
struct stat checkHeldFiles(const LedgerLock& lock, const ImportOptions& options,
                           const LedgerFileNames& names, FileSeam& seam) {
  int lookError = 0;
  const BaseNameRefusal refused = identityRefusal(names, lock, kDefaultSpoolPath, seam, lookError);
  if (lookError != 0) {
    throw CommandError(Failure{.kind = FailureKind::kLedgerFilesUnknown,
                               .ledger = options.baseName,
                               .osError = lookError});
  }
  if (refused != BaseNameRefusal::kNone) {
    throw refusal("the ledger " + quotedName(options.baseName) +
                  " is refused: " + std::string(refusalMessage(refused)));
  }
  const struct stat journal = heldJournalStatus(lock, names, seam);
  // Looked at by name as well, since the descriptor shows the file behind a symbolic link, not the
  // link. Other hard links show in the held file's link count.
  struct stat name {};
  if (seam.lstat(names.journal.c_str(), &name) != 0) {
    throw systemFailure(FailureKind::kCannotExamine, names.journal, errno);
  }
  if (S_ISLNK(name.st_mode) || journal.st_nlink > 1) {
    throw refusal("the journal " + quotedName(names.journal) +
                  " is a link: import into the ledger where its files are");
  }
  return journal;
}

}  // namespace

ImportOutcome importFiles(const ImportOptions& options, FileSeam& seam) {
  RowsReader reader(options, seam);
  // The sources come first, so one that cannot be read or parsed stops the import before the
  // ledger is locked or changed.
  std::vector<SourceRow> rows = reader.readAll();

  const LedgerFileNames names = fileNamesOf(options.baseName);
  checkLedgerFiles(options.baseName, names, seam);
  // A dry run only reads, as the readers do: shared, and read-only.
  LedgerLock lock(options.dryRun ? LockMode::kShared : LockMode::kExclusive, seam);
  if (const LedgerLock::Result result = lock.acquire(names); result != LedgerLock::Result::kHeld) {
    throw lockFailure(lock, result, options.baseName, "nothing is imported");
  }
  struct stat journalStatus = checkHeldFiles(lock, options, names, seam);
  // What an import killed before its journal was named left.
  if (!options.dryRun) {
    // Done under the exclusive lock, so that what is removed does not belong to an import still at
    // work.
    const StoppedImports stopped = removeStoppedImports(names, seam);
    if (stopped.osError != 0) {
      throw systemFailure(
          stopped.listing ? FailureKind::kCannotListFolder : FailureKind::kCannotRemove,
          stopped.file, stopped.osError,
          "what a stopped import left beside the journal stays; nothing is "
          "imported");
    }
  }

  ReadOnlyFileSeam readOnly(seam);
  RecordFiles files(options.dryRun ? static_cast<FileSeam&>(readOnly) : seam);
  LedgerHistory history(seam, "brambledge-import");
  history.setLedger(names, lock.descriptorOf(names.history));
  Books books;
  ImportPlan plan;
  try {
    openLockedLedgerFiles(files, lock, names);
    // Changes a crash kept from the files are written first, as the
    // program writes them at its opening; a dry run only reads.
    if (!options.dryRun && history.completeCommittedChanges(files) > 0) {
      // The completed changes can alter the journal, and its status is used below for the
      // cut-record test, the history and the append.
      journalStatus = heldJournalStatus(lock, names, seam);
    }
    // A remainder of 3, say, means 3 bytes after the last whole record; records appended there
    // would not start at a multiple of the record length.
    if (journalStatus.st_size % kRecordLength != 0) {
      throw refusal("the journal " + quotedName(names.journal) + " ends in " +
                    std::to_string(journalStatus.st_size % kRecordLength) +
                    " bytes of a record cut short: nothing is imported into it (brambledge-history "
                    "--verify tells what became of them)");
    }
    const JournalRecord journal = bindJournalRecord(files);
    const AccountRecord account = bindAccountRecord(files);
    const CompanyRecord company = bindCompanyRecord(files);
    readBooks(files, journal, account, company, books);
    plan = planImport(std::move(rows), books,
                      importedSources(seam, lock.descriptorOf(names.history), names.history,
                                      static_cast<std::uint64_t>(journalStatus.st_size)));
    // Compared with the books as they would be with the plan carried out, before the append, so a
    // disagreement can still stop the import.
    plan.reconciliations = reconcile(reader.closings(), booksAfter(plan, books));
  } catch (const ProgramStop& stop) {
    throw ledgerUnreadable(options.baseName, stop);
  }

  // Without the reconcile option a disagreement stays in the plan's reconciliations but does not
  // hold the import back.
  plan.reconcileRefused =
      options.reconcile &&
      std::any_of(plan.reconciliations.begin(), plan.reconciliations.end(),
                  [](const Reconciliation& reconciliation) { return !reconciliation.agrees; });
  // With ten rows, one refused and nine to add, nothing is appended unless skipRefused is set;
  // then the nine are. A limit, a failed assertion or a refused reconciliation stops the import
  // whatever skipRefused says.
  const bool refusedWhole = plan.limitRefusal.has_value() || !plan.failedAssertions.empty() ||
                            plan.reconcileRefused || (plan.refused > 0 && !options.skipRefused);
  if (!refusedWhole && !options.dryRun && plan.added > 0) {
    appendToJournal(files, names, history, plan.transactionsBefore, plan.records(), journalStatus,
                    seam);
  }
  // Closed before the report is made, so a failure at closing is told as a failure to write, not
  // as a finished import.
  try {
    files.closeAll();
  } catch (const ProgramStop& stop) {
    throw CommandError(Failure{.kind = FailureKind::kCannotWrite,
                               .file = names.journal,
                               .programReason = stop.reportLine()});
  }
  // The second value is stricter than the append: a row passed over by skipRefused makes it false,
  // though the others were written.
  return {importReport(plan, options.baseName, options.dryRun, refusedWhole),
          !refusedWhole && plan.refused == 0};
}

}  // namespace brambledge
