// The ledger's three files and their record layouts.
//
// These layouts are on disk in every ledger ever written: they must not
// change. Every record is 128 bytes of text fields from byte 0, stored
// left-justified and padded with blanks; bytes outside the fields are zero.
//
//   JournalFile (the base name), record n = transaction n
//     offset  0  width  8  date
//     offset  8  width 20  description
//     offset 28  width 10  amount          (the text as typed)
//     offset 38  width  2  debitAccount    (account number, text as typed)
//     offset 40  width  2  creditAccount
//   ChartFile (base name + "A"), record n = the account at sequence number n
//     offset  0  width  2  accountNumber
//     offset  2  width 20  accountName
//     offset 22  width  1  accountType     ("A", "C", "R", "L" or "E")
//   CompanyFile (base name + "N"), record 1 only
//     offset  0  width 40  companyName
//     offset 40  width  4  lastTransaction (plain number text: " 12 ")
//   History (base name + ".history.txt"): every change of the three files'
//     records, entry after entry (ledger_history.h); a ledger may have none.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "services/record_file.h"

namespace brambledge {

// The ledger's records are the record file service's default length.
inline constexpr int kRecordLength = kDefaultRecordLength;

// Where a field stands in its record.
struct FieldPlace {
  std::size_t offset;
  std::size_t width;
};

inline constexpr FieldPlace kDateField{0, 8};
inline constexpr FieldPlace kDescriptionField{8, 20};
inline constexpr FieldPlace kAmountField{28, 10};
inline constexpr FieldPlace kDebitAccountField{38, 2};
inline constexpr FieldPlace kCreditAccountField{40, 2};

inline constexpr FieldPlace kAccountNumberField{0, 2};
inline constexpr FieldPlace kAccountNameField{2, 20};
inline constexpr FieldPlace kAccountTypeField{22, 1};

inline constexpr FieldPlace kCompanyNameField{0, 40};
inline constexpr FieldPlace kLastTransactionField{40, 4};

// The layouts are bound field after field from byte 0, so the offsets above
// follow from the widths; these keep the two in step.
constexpr bool follows(FieldPlace next, FieldPlace previous) {
  return next.offset == previous.offset + previous.width;
}
static_assert(kDateField.offset == 0 && follows(kDescriptionField, kDateField) &&
              follows(kAmountField, kDescriptionField) &&
              follows(kDebitAccountField, kAmountField) &&
              follows(kCreditAccountField, kDebitAccountField));
static_assert(kAccountNumberField.offset == 0 && follows(kAccountNameField, kAccountNumberField) &&
              follows(kAccountTypeField, kAccountNameField));
static_assert(kCompanyNameField.offset == 0 && follows(kLastTransactionField, kCompanyNameField));

// The file numbers the ledger is opened under.
inline constexpr int kJournalFile = 1;
inline constexpr int kChartFile = 2;
inline constexpr int kCompanyFile = 3;

// Sequence numbers 1 to 100 are the chart; journal records 1 to 1000 are
// read by the listings and reports; lastTransaction holds at most 999.
inline constexpr int kMaxAccounts = 100;
inline constexpr int kMaxJournalRecords = 1000;
inline constexpr int kMaxLastTransaction = 999;

struct JournalRecord {
  Field date, description, amount, debitAccount, creditAccount;
};

struct AccountRecord {
  Field accountNumber, accountName, accountType;
};

struct CompanyRecord {
  Field companyName, lastTransaction;
};

struct LedgerFileNames {
  std::string journal;
  std::string chart;
  std::string company;
  // Not one of the three files: the record of their changes. Its name has a
  // second dot, which no file of a ledger can have (ledger_names.h).
  std::string history;
};

// What the history's name adds to the base name.
inline constexpr std::string_view kHistorySuffix = ".history.txt";

// The names the base name gives as it stands; ledgerFileNames (ledger_names.h)
// says which base names may be used.
std::string journalFileName(std::string_view baseName);
std::string chartFileName(std::string_view baseName);
std::string companyFileName(std::string_view baseName);
std::string historyFileName(std::string_view baseName);
LedgerFileNames fileNamesOf(std::string_view baseName);

// Every file of the ledger, in the order they are locked: the journal
// first, whose holder gets the rest.
std::vector<std::string> ledgerFiles(const LedgerFileNames& names);

// Opens the three files of a ledger under their file numbers, creating
// missing ones; fatal errors as the record file service gives them.
void openLedgerFiles(RecordFiles& files, const LedgerFileNames& names);

// Binds each layout to its open file's record buffer.
JournalRecord bindJournalRecord(RecordFiles& files);
AccountRecord bindAccountRecord(RecordFiles& files);
CompanyRecord bindCompanyRecord(RecordFiles& files);

}  // namespace brambledge
