// The account activity report: for every chart account in sequence order,
// the journal transactions that debit or credit it and the account's total
// with the side it stands on, on the screen and, on request, on paper.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reports/reports.h"
#include "services/hard_copy.h"
#include "services/numbers.h"
#include "services/output_lines.h"
#include "shell/account_numbers.h"

namespace brambledge {

namespace {

// Transaction lines and the rule start this many columns further right on
// paper than on the screen; the titles and the account line stand at their
// own columns.
constexpr int kPaperIndent = 7;
constexpr int kScreenTitleColumn = 30;
constexpr int kPaperTitleColumn = 33;
constexpr int kTotalColumn = 22;

constexpr std::string_view kTitle = "ACCOUNT ACTIVITY";
constexpr std::string_view kColumnHeading =
    "  TN    DATE      DESCRIPTION               DEBIT        CREDIT";
const std::string kRule(63, '-');

constexpr std::string_view kTransactionNumberMask = "###     ";
constexpr std::string_view kDateMask = "\\        \\";
constexpr std::string_view kDescriptionMask = "\\                     \\";
constexpr std::string_view kDebitAmountMask = "######.##     ";
constexpr std::string_view kCreditAmountMask = "              #######.##     ";
constexpr std::string_view kTotalMask = "#######.##   ";

// The limits are single-precision constants compared with double sums.
const double kNoEntryLimit = static_cast<float>(0.05);
const double kZeroLimit = static_cast<float>(0.001);

// Both sums are compared by magnitude, so an account whose only entry is a
// negative debit is still shown on its side rather than as having no entry.
std::string_view sideLabel(double debitSum, double creditSum) {
  if (std::fabs(debitSum) <= kNoEntryLimit && std::fabs(creditSum) <= kNoEntryLimit) {
    return "NO ENTRY";
  }
  const double difference = debitSum - creditSum;
  if (std::fabs(difference) <= kZeroLimit) return "ZERO";
  return difference > 0 ? "DEBIT" : "CREDIT";
}

enum class Side { kDebit, kCredit };

// One transaction line on a channel; on paper the caller has already tabbed.
void printTransaction(Ledger& ledger, Channel channel, int recordNumber, double amount, Side side) {
  Console& console = ledger.console;
  const JournalRecord& journal = ledger.journal;
  console.useMask(channel, kTransactionNumberMask);
  console.printNumber(recordNumber, Precision::kSingle, ItemSeparator::kAdjacent);
  console.useMask(channel, kDateMask);
  console.printText(ledger.files.fieldValue(journal.date), ItemSeparator::kAdjacent);
  console.useMask(channel, kDescriptionMask);
  console.printText(ledger.files.fieldValue(journal.description), ItemSeparator::kAdjacent);
  console.useMask(channel, side == Side::kDebit ? kDebitAmountMask : kCreditAmountMask);
  console.printNumber(amount, Precision::kDouble, ItemSeparator::kLineEnd);
}

void showTransaction(Ledger& ledger, bool printing, int recordNumber, double amount, Side side) {
  ledger.console.beginStatement(Channel::kScreen);
  printTransaction(ledger, Channel::kScreen, recordNumber, amount, side);
  if (!printing) return;
  ledger.console.beginStatement(Channel::kPrinter);
  ledger.console.tabTo(1 + kPaperIndent);
  printTransaction(ledger, Channel::kPrinter, recordNumber, amount, side);
}

void showAccountHeadings(Ledger& ledger, bool printing) {
  Console& console = ledger.console;
  const std::string accountLine = "ACCOUNT " +
                                  ledger.files.fieldValue(ledger.account.accountNumber) + " " +
                                  ledger.files.fieldValue(ledger.account.accountName);
  if (printing) {
    showLineAt(console, Channel::kPrinter, 1 + kPaperIndent, kRule);
    showLine(console, Channel::kPrinter, " ");
    showLine(console, Channel::kPrinter, " ");
    showLineAt(console, Channel::kPrinter, kPaperTitleColumn, accountLine);
    showLine(console, Channel::kPrinter, " ");
  }
  showLine(console, Channel::kScreen, kRule);
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, " ");
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, accountLine);
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen, kColumnHeading);
  showLine(console, Channel::kScreen, " ");
}

// "ACCOUNT TOTAL IS ", the amount through its mask, then the label, which a
// statement of its own prints on the same line (a mask takes no text there).
void printTotalLine(Console& console, Channel channel, double total, std::string_view label) {
  console.beginStatement(channel);
  console.tabTo(kTotalColumn);
  console.printText("ACCOUNT TOTAL IS ", ItemSeparator::kAdjacent);
  console.useMask(channel, kTotalMask);
  console.printNumber(total, Precision::kDouble, ItemSeparator::kAdjacent);
  showLine(console, channel, label);
}

// The debit and credit account numbers of one journal record.
struct Posting {
  std::int16_t debitAccount;
  std::int16_t creditAccount;
};

// The account numbers of journal records 1 to 1000, up to the end of the
// file, by record number from 0. Converted once for the whole report rather
// than once per account: nothing writes the journal while the report runs,
// so each account meets the same records as a scan of its own would.
std::vector<Posting> readPostings(Ledger& ledger) {
  RecordFiles& files = ledger.files;
  std::vector<Posting> postings;
  for (int recordNumber = 1; recordNumber <= kMaxJournalRecords; ++recordNumber) {
    files.readRecord(kJournalFile, recordNumber);
    if (files.atEndOfFile(kJournalFile)) break;
    // Rounded numbers, not totals indexes: an account stored as "-5" is
    // listed with its transactions. Two characters cannot hold a value
    // outside the 16-bit range.
    postings.push_back({roundedAccountNumber(files.fieldValue(ledger.journal.debitAccount)),
                        roundedAccountNumber(files.fieldValue(ledger.journal.creditAccount))});
  }
  return postings;
}

void showAccount(Ledger& ledger, bool printing, const std::vector<Posting>& postings) {
  RecordFiles& files = ledger.files;
  showAccountHeadings(ledger, printing);

  const std::int16_t account = roundedAccountNumber(files.fieldValue(ledger.account.accountNumber));
  double debitSum = 0;
  double creditSum = 0;
  for (std::size_t index = 0; index < postings.size(); ++index) {
    // A transaction on both sides of this account is listed once, as a debit.
    Side side;
    if (postings[index].debitAccount == account) {
      side = Side::kDebit;
    } else if (postings[index].creditAccount == account) {
      side = Side::kCredit;
    } else {
      continue;
    }
    const int recordNumber = static_cast<int>(index) + 1;
    files.readRecord(kJournalFile, recordNumber);
    const double amount = textToNumber(files.fieldValue(ledger.journal.amount));
    showTransaction(ledger, printing, recordNumber, amount, side);
    if (side == Side::kDebit) {
      debitSum = checkRange(debitSum + amount);
    } else {
      creditSum = checkRange(creditSum + amount);
    }
  }

  const double total = std::fabs(checkRange(debitSum - creditSum));
  const std::string_view label = sideLabel(debitSum, creditSum);
  Console& console = ledger.console;
  showLine(console, Channel::kScreen, "    ");
  showLine(console, Channel::kScreen, " ");
  printTotalLine(console, Channel::kScreen, total, label);
  if (printing) {
    showLine(console, Channel::kPrinter, " ");
    printTotalLine(console, Channel::kPrinter, total, label);
  }
}

}  // namespace

CycleStep showAccountActivity(Ledger& ledger) {
  Console& console = ledger.console;
  RecordFiles& files = ledger.files;
  ledger.hardCopyAnswer = console.askText("DO YOU WANT A HARD COPY", true);
  const bool printing = printsUnlessNo(ledger.hardCopyAnswer);

  console.clearScreen();
  const std::string companyName = files.fieldValue(ledger.company.companyName);
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, companyName);
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, kTitle);
  if (printing) {
    showLineAt(console, Channel::kPrinter, kPaperTitleColumn, companyName);
    showLineAt(console, Channel::kPrinter, kPaperTitleColumn, kTitle);
  }

  const std::vector<Posting> postings = readPostings(ledger);
  for (int sequence = 1; sequence <= kMaxAccounts; ++sequence) {
    files.readRecord(kChartFile, sequence);
    if (files.atEndOfFile(kChartFile)) break;
    showAccount(ledger, printing, postings);
  }

  console.askText("PRESS ENTER TO CONTINUE", false);
  // The last page is ejected by the other rule: after an answer that is
  // neither "Y" nor "N" the report was printed but stays in the printer.
  if (printsOnlyOnYes(ledger.hardCopyAnswer)) showFormFeedLine(console);
  files.closeAll();
  console.clearScreen();
  return CycleStep::kOpenLedger;
}

}  // namespace brambledge
