// bench_make_ledger BASENAME: writes the largest ledger the program reads,
// 100 accounts (numbers 0 to 99, all five types) and 1000 transactions
// between them, through the ledger's record layouts. The figures come from
// a fixed seed, so every run writes the same ledger. The files must not
// exist yet. The company record holds 999, the largest storable last
// transaction; the reports read all 1000 records regardless.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "services/fatal.h"
#include "services/record_file.h"
#include "shell/ledger_layout.h"
#include "shell/ledger_records.h"

namespace {

using namespace brambledge;

constexpr const char* kTypes = "ALCRE";

// A small linear congruential generator: the same ledger on every machine.
class Figures {
 public:
  std::uint32_t next(std::uint32_t limit) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::uint32_t>(state_ >> 33) % limit;
  }

 private:
  std::uint64_t state_ = 1983;
};

// BIG stands for a ledger written before there were histories: its records
// are written without one, as the program opens such a ledger.
void writeLedger(const std::string& baseName) {
  RecordFiles files(systemFileSeam());
  openLedgerFiles(files, fileNamesOf(baseName));
  const AccountRecord account = bindAccountRecord(files);
  const JournalRecord journal = bindJournalRecord(files);
  const CompanyRecord company = bindCompanyRecord(files);

  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    const int number = sequence - 1;
    storeAccountRecord(files, account,
                       {std::to_string(number), "ACCOUNT NUMBER " + std::to_string(number),
                        std::string(1, kTypes[number % 5])});
    files.writeRecord(kChartFile, sequence);
  }

  Figures figures;
  for (int transaction = 1; transaction <= kMaxJournalRecords; ++transaction) {
    const std::uint32_t debit = figures.next(kMaxAccounts);
    const std::uint32_t credit = (debit + 1 + figures.next(kMaxAccounts - 1)) % kMaxAccounts;
    const std::uint32_t cents = 100 + figures.next(2000000);
    char amount[16];
    std::snprintf(amount, sizeof amount, "%u.%02u", cents / 100, cents % 100);
    char date[16];
    std::snprintf(date, sizeof date, "%02d/%02d/83", 1 + (transaction - 1) / 84,
                  1 + (transaction - 1) % 28);
    storeJournalRecord(files, journal,
                       {date, "TRANSACTION " + std::to_string(transaction), amount,
                        std::to_string(debit), std::to_string(credit)});
    files.writeRecord(kJournalFile, transaction);
  }

  storeCompanyName(files, company, "LARGEST LEDGER");
  storeLastTransaction(files, company, static_cast<float>(kMaxLastTransaction));
  files.writeRecord(kCompanyFile, 1);
  files.closeAll();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_make_ledger BASENAME\n");
    return 2;
  }
  const std::string baseName = argv[1];
  for (const std::string& name :
       {journalFileName(baseName), chartFileName(baseName), companyFileName(baseName)}) {
    if (std::filesystem::exists(name)) {
      std::fprintf(stderr, "bench_make_ledger: %s exists already\n", name.c_str());
      return 1;
    }
  }
  try {
    writeLedger(baseName);
  } catch (const ProgramStop& stop) {
    std::fprintf(stderr, "bench_make_ledger: %s\n", stop.what());
    return 1;
  }
  return 0;
}
