// What the history costs: the save's latency without and with its entries,
// and histories of a given size for timing brambledge-history on.
//
//   bench_history saves RUNS        median and minimum of a journal entry's
//                                   save in µs, the way it was (two synced
//                                   record writes) and through the history
//   bench_history make BASE ENTRIES CORRECTIONS
//                                   a ledger of 100 accounts established,
//                                   ENTRIES journal entries and CORRECTIONS
//                                   corrections, every record through the
//                                   history; prints the history's size
// Both work in the working folder. `make` syncs nothing, so that a history
// of thousands of entries is made in seconds; `saves` syncs as the program
// does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/forwarding_file_seam.h"
#include "services/numbers.h"
#include "services/record_file.h"
#include "shell/history_entry.h"
#include "shell/ledger_history.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_records.h"

namespace {

using namespace brambledge;

// The system's calls, but fdatasync does nothing.
class UnsyncedSeam final : public ForwardingFileSeam {
 public:
  UnsyncedSeam() : ForwardingFileSeam(systemFileSeam()) {}
  int fdatasync(int) override { return 0; }
};

struct OpenLedger {
  OpenLedger(FileSeam& seam, const std::string& base)
      : files(seam), history(seam, "bench"), names(fileNamesOf(base)) {
    openLedgerFiles(files, names);
    history.setLedger(names);
    journal = bindJournalRecord(files);
    account = bindAccountRecord(files);
    company = bindCompanyRecord(files);
  }
  RecordFiles files;
  LedgerHistory history;
  LedgerFileNames names;
  JournalRecord journal;
  AccountRecord account;
  CompanyRecord company;
};

JournalTransaction transaction(int n) {
  return {"02/03/83", "BENCH ITEM " + std::to_string(n), std::to_string(n % 900) + ".25",
          std::to_string(n % 100), std::to_string((n + 7) % 100)};
}

// One journal entry's save: the company record, then the journal record.
void save(OpenLedger& ledger, int n, bool throughHistory) {
  storeJournalRecord(ledger.files, ledger.journal, transaction(n));
  storeLastTransaction(ledger.files, ledger.company, static_cast<float>(n));
  if (throughHistory) {
    writeLedgerRecord(ledger.files, ledger.history, kCompanyFile, 1, kTransactionCountOperation);
    writeLedgerRecord(ledger.files, ledger.history, kJournalFile, n, kJournalEntryOperation);
  } else {
    ledger.files.writeRecord(kCompanyFile, 1);
    ledger.files.writeRecord(kJournalFile, n);
  }
}

void saves(int runs) {
  for (const bool throughHistory : {false, true}) {
    const std::string base = throughHistory ? "WITH" : "WITHOUT";
    OpenLedger ledger(systemFileSeam(), base);
    std::vector<double> micros;
    for (int n = 1; n <= runs; ++n) {
      const auto start = std::chrono::steady_clock::now();
      save(ledger, n, throughHistory);
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
    // The first save of a ledger without a history also begins it.
    const double first = micros.front();
    std::sort(micros.begin(), micros.end());
    std::printf("%-16s saves=%d median_us=%.0f min_us=%.0f first_us=%.0f\n",
                throughHistory ? "with history" : "without history", runs,
                micros[micros.size() / 2], micros.front(), first);
  }
}

void make(const std::string& base, int entries, int corrections) {
  UnsyncedSeam seam;
  {
    OpenLedger ledger(seam, base);
    storeCompanyName(ledger.files, ledger.company, "BENCH COMPANY");
    writeLedgerRecord(ledger.files, ledger.history, kCompanyFile, 1, kEstablishingOperation);
    const char* types = "ACRLE";
    for (int sequence = 1; sequence <= 100; ++sequence) {
      storeAccountRecord(ledger.files, ledger.account,
                         {std::to_string(sequence - 1), "ACCOUNT " + std::to_string(sequence),
                          std::string(1, types[sequence % 5])});
      writeLedgerRecord(ledger.files, ledger.history, kChartFile, sequence, kEstablishingOperation);
    }
    for (int n = 1; n <= entries; ++n) save(ledger, n, true);
    for (int c = 0; c < corrections; ++c) {
      const int n = c % entries + 1;
      storeJournalRecord(ledger.files, ledger.journal, transaction(n + 5000));
      writeLedgerRecord(ledger.files, ledger.history, kJournalFile, n, kJournalCorrectionOperation);
    }
  }
  std::printf("history_bytes=%ju\n",
              static_cast<std::uintmax_t>(std::filesystem::file_size(historyFileName(base))));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "saves") {
    saves(std::atoi(args[1].c_str()));
  } else if (args.size() == 4 && args[0] == "make") {
    make(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()));
  } else {
    std::fprintf(stderr, "usage: bench_history saves RUNS | make BASE ENTRIES CORRECTIONS\n");
    return 2;
  }
  return 0;
}
