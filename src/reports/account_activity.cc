#include "reports/account_activity.h"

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

// One transaction line on a channel; on paper the caller has already tabbed.
void printTransaction(Console& console, Channel channel, const JournalTransaction& transaction,
                      const ActivityLine& line, const ReportStop& stop) {
  console.useMask(channel, kTransactionNumberMask);
  console.printNumber(line.transaction, Precision::kSingle, ItemSeparator::kAdjacent);
  console.useMask(channel, kDateMask);
  console.printText(transaction.date, ItemSeparator::kAdjacent);
  console.useMask(channel, kDescriptionMask);
  console.printText(transaction.description, ItemSeparator::kAdjacent);
  console.useMask(channel,
                  line.side == ActivitySide::kDebit ? kDebitAmountMask : kCreditAmountMask);
  console.printNumber(stop.shown(line.amount), Precision::kDouble, ItemSeparator::kLineEnd);
}

void showTransaction(Console& console, bool printing, const JournalTransaction& transaction,
                     const ActivityLine& line, const ReportStop& stop) {
  console.beginStatement(Channel::kScreen);
  printTransaction(console, Channel::kScreen, transaction, line, stop);
  if (!printing) return;
  console.beginStatement(Channel::kPrinter);
  console.tabTo(1 + kPaperIndent);
  printTransaction(console, Channel::kPrinter, transaction, line, stop);
}

void showAccountHeadings(Console& console, bool printing, const ChartAccount& account) {
  const std::string accountLine = "ACCOUNT " + account.accountNumber + " " + account.accountName;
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

// The debit and credit account numbers of one transaction.
struct Posting {
  std::int16_t debitAccount;
  std::int16_t creditAccount;
};

// Converted once for the whole report rather than once per account.
// Rounded numbers, not totals indexes: an account stored as "-5" is listed
// with its transactions. Two characters cannot hold a value outside the
// 16-bit range.
std::vector<Posting> postingsOf(const Books& books) {
  std::vector<Posting> postings;
  postings.reserve(books.journal.size());
  for (const JournalTransaction& transaction : books.journal) {
    postings.push_back({roundedAccountNumber(transaction.debitAccount),
                        roundedAccountNumber(transaction.creditAccount)});
  }
  return postings;
}

// Fills one account's lines and total; false once the stop is met.
bool computeAccount(const Books& books, const std::vector<Posting>& postings,
                    const ChartAccount& account, AccountActivity& activity, ReportStop& stop) {
  const std::int16_t number = roundedAccountNumber(account.accountNumber);
  double debitSum = 0;
  double creditSum = 0;
  for (std::size_t index = 0; index < postings.size(); ++index) {
    ActivitySide side;
    if (postings[index].debitAccount == number) {
      side = ActivitySide::kDebit;
    } else if (postings[index].creditAccount == number) {
      side = ActivitySide::kCredit;
    } else {
      continue;
    }
    ActivityLine& line = activity.lines.emplace_back();
    line.transaction = static_cast<int>(index) + 1;
    line.side = side;
    double& sum = side == ActivitySide::kDebit ? debitSum : creditSum;
    const bool added = stop.attempt([&] {
      line.amount = textToNumber(books.journal[index].amount);
      sum = checkRange(sum + *line.amount);
    });
    if (!added) return false;
  }
  const bool settled =
      stop.attempt([&] { activity.total = std::fabs(checkRange(debitSum - creditSum)); });
  if (settled) activity.sideLabel = sideLabel(debitSum, creditSum);
  return settled;
}

}  // namespace

ActivityReport computeAccountActivity(const Books& books) {
  ActivityReport report;
  const std::vector<Posting> postings = postingsOf(books);
  for (const ChartAccount& account : books.chart) {
    if (!computeAccount(books, postings, account, report.accounts.emplace_back(), report.stop)) {
      break;
    }
  }
  return report;
}

void renderAccountActivity(Console& console, const Books& books, const ActivityReport& report,
                           bool printing) {
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, books.companyName);
  showLineAt(console, Channel::kScreen, kScreenTitleColumn, kTitle);
  if (printing) {
    showLineAt(console, Channel::kPrinter, kPaperTitleColumn, books.companyName);
    showLineAt(console, Channel::kPrinter, kPaperTitleColumn, kTitle);
  }
  for (std::size_t place = 0; place < report.accounts.size(); ++place) {
    const AccountActivity& activity = report.accounts[place];
    showAccountHeadings(console, printing, books.chart[place]);
    for (const ActivityLine& line : activity.lines) {
      const JournalTransaction& transaction =
          books.journal[static_cast<std::size_t>(line.transaction - 1)];
      showTransaction(console, printing, transaction, line, report.stop);
    }
    const double total = report.stop.shown(activity.total);
    showLine(console, Channel::kScreen, "    ");
    showLine(console, Channel::kScreen, " ");
    printTotalLine(console, Channel::kScreen, total, activity.sideLabel);
    if (printing) {
      showLine(console, Channel::kPrinter, " ");
      printTotalLine(console, Channel::kPrinter, total, activity.sideLabel);
    }
  }
}

CycleStep showAccountActivity(Ledger& ledger) {
  Console& console = ledger.console;
  const std::string answer = console.askText("DO YOU WANT A HARD COPY", true);
  console.clearScreen();
  renderAccountActivity(console, ledger.books, computeAccountActivity(ledger.books),
                        printsUnlessNo(answer));
  console.askText("PRESS ENTER TO CONTINUE", false);
  // The last page is ejected by the other rule: after an answer that is
  // neither "Y" nor "N" the report was printed but stays in the printer.
  if (printsOnlyOnYes(answer)) showFormFeedLine(console);
  ledger.files.closeAll();
  console.clearScreen();
  return CycleStep::kOpenLedger;
}

}  // namespace brambledge
