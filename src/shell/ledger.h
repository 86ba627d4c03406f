// The program's state for the whole run: the ledger's name and working
// date, its open files and their record layouts, the books and account
// tables read at the opening, and the journal's working values. Every menu
// function works on it and returns where the ledger cycle goes next.
#pragma once

#include <array>
#include <string>

#include "services/console.h"
#include "services/record_file.h"
#include "shell/books.h"
#include "shell/ledger_history.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_lock.h"

namespace brambledge {

// Where the ledger cycle goes after a menu function.
enum class CycleStep {
  kOpenLedger,  // the function closed all files: open the ledger again
  kShowMenu,    // the files are still open: show the menu
  kEnd,         // choice 10: the program ends
};

// The chart's names and numbers by sequence number, loaded at every ledger
// opening; place 0 and places above the chart hold empty text.
struct AccountTable {
  std::array<std::string, kMaxAccounts + 1> accountNames;
  std::array<std::string, kMaxAccounts + 1> accountNumbers;
};

// The texts of the transaction on screen, shared by journal entry, journal
// correction and the account-name lookup. The working date is
// Ledger::currentDate itself.
struct JournalWorkingValues {
  std::string descriptionText;
  std::string amountText;
  std::string debitAccountText;
  std::string creditAccountText;
  std::string debitAccountName;
  std::string creditAccountName;
};

struct Ledger {
  Ledger(Console& console, RecordFiles& files)
      : console(console),
        files(files),
        lock(LockMode::kExclusive, files.seam()),
        history(files.seam(), "brambledge") {}

  Console& console;
  RecordFiles& files;

  std::string ledgerBaseName;
  LedgerFileNames fileNames;  // from the base name, at the first opening
  std::string currentDate;
  // Taken at the first opening, held to the end of the run; the files are
  // opened on its descriptors at every opening.
  LedgerLock lock;
  bool firstOpening = true;
  // Every record written goes through it (writeLedgerRecord).
  LedgerHistory history;

  // Bound to the files' record buffers at every opening.
  JournalRecord journal;
  AccountRecord account;
  CompanyRecord company;

  // Read at every opening, again only when a record was written since; the
  // reports and listings work on these.
  Books books;
  AccountTable accountTable;
  long recordsWrittenAtReading = -1;  // the files' count when the books were read
  JournalWorkingValues working;
};

}  // namespace brambledge
