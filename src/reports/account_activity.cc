#include "reports/account_activity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/reports.h"
#include "services/byte_words.h"
#include "services/fast_paths.h"
#include "services/field_mask.h"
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
// The blanks of the tab to the paper's transaction column and to the total's
// column. Each paper statement of the report starts at the line's start, so
// a text laid out after these blanks prints as the tab then the text would.
const std::string kPaperIndentBlanks(kPaperIndent, ' ');
const std::string kTotalColumnBlanks(kTotalColumn - 1, ' ');
const std::string kPaperRule = kPaperIndentBlanks + kRule;

constexpr std::string_view kTransactionNumberMask = "###     ";
constexpr std::string_view kDateMask = "\\        \\";
constexpr std::string_view kDescriptionMask = "\\                     \\";
constexpr std::string_view kDebitAmountMask = "######.##     ";
constexpr std::string_view kCreditAmountMask = "              #######.##     ";
constexpr std::string_view kTotalMask = "#######.##   ";
constexpr std::string_view kTotalLead = "ACCOUNT TOTAL IS ";
static_assert(kTotalColumn - 1 + kTotalLead.size() < kPrinterWidth);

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

// The transaction line's items through their masks, laid out once for the
// screen and the paper: the number, date and description, then the amount
// when there is one to show. A transaction is listed under both of its
// accounts, so the part before the amount is laid out at its first listing
// and kept, all of them in one text. The line is laid out after the paper's
// indent, which the screen's copy leaves out.
class TransactionLayout {
 public:
  explicit TransactionLayout(std::size_t transactions) : leads_(transactions) {}

  std::string_view layOut(const JournalTransaction& transaction, const ActivityLine& line) {
    Lead& lead = leads_[static_cast<std::size_t>(line.transaction - 1)];
    if (lead.length == 0) {
      lead.start = leadTexts_.size();
      leadTexts_ += kPaperIndentBlanks;
      for (MaskWalk* walk : {&number_, &date_, &description_}) walk->rewind();
      number_.appendNumber(leadTexts_, line.transaction, Precision::kSingle);
      date_.appendText(leadTexts_, transaction.date);
      description_.appendText(leadTexts_, transaction.description);
      lead.length = leadTexts_.size() - lead.start;
      lead.plain = isPlainText(std::string_view(leadTexts_).substr(lead.start, lead.length));
    }
    plain_ = lead.plain;
    text_.assign(leadTexts_, lead.start, lead.length);
    debit_.rewind();
    credit_.rewind();
    if (line.amount) {
      MaskWalk& amount = line.side == ActivitySide::kDebit ? debit_ : credit_;
      amount.appendNumber(text_, *line.amount, Precision::kDouble);
    }
    return text_;
  }

  // Whether the last line laid out is printable ASCII only: its lead is,
  // and an amount's field holds digits, a sign, a point and blanks.
  bool laidOutPlain() const { return plain_; }

 private:
  MaskWalk number_{FieldMask(kTransactionNumberMask)};
  MaskWalk date_{FieldMask(kDateMask)};
  MaskWalk description_{FieldMask(kDescriptionMask)};
  MaskWalk debit_{FieldMask(kDebitAmountMask)};
  MaskWalk credit_{FieldMask(kCreditAmountMask)};
  struct Lead {
    std::size_t start = 0;
    std::size_t length = 0;  // 0 until laid out
    bool plain = false;      // printable ASCII only (isPlainText)
  };
  bool plain_ = false;
  std::vector<Lead> leads_;  // by transaction, from 0, in leadTexts_
  std::string leadTexts_;
  std::string text_;
};

void printLaidOutText(Console& console, std::string_view text, ItemSeparator separator,
                      bool plain) {
  if (plain) {
    console.printPlainLaidOut(text, separator);
  } else {
    console.printLaidOut(text, separator);
  }
}

// A laid-out text at its column: the blanks before it written with it, or a
// tab and then the text on the general path.
void printLaidOutAfter(Console& console, std::string_view blanksAndText, std::size_t blanks,
                       ItemSeparator separator, bool plain) {
  if (generalPathsOnly) {
    console.tabTo(static_cast<int>(blanks) + 1);
    blanksAndText.remove_prefix(blanks);
  }
  printLaidOutText(console, blanksAndText, separator, plain);
}

// On the screen, then on paper from column 8. A line whose amount was left
// out stops the program after its description.
void showTransaction(Console& console, bool printing, TransactionLayout& layout,
                     const JournalTransaction& transaction, const ActivityLine& line,
                     const ReportStop& stop) {
  const std::string_view text = layout.layOut(transaction, line);
  console.beginStatement(Channel::kScreen);
  const bool plain = layout.laidOutPlain();
  printLaidOutText(console, text.substr(kPaperIndent),
                   line.amount ? ItemSeparator::kLineEnd : ItemSeparator::kAdjacent, plain);
  stop.valueOrStop(line.amount);
  if (!printing) return;
  console.beginStatement(Channel::kPrinter);
  printLaidOutAfter(console, text, kPaperIndent, ItemSeparator::kLineEnd, plain);
}

void showAccountHeadings(Console& console, bool printing, const ChartAccount& account) {
  const std::string accountLine = "ACCOUNT " + account.accountNumber + " " + account.accountName;
  if (printing) {
    // The rule fits after the tab, so the fit rule never moves it.
    console.beginStatement(Channel::kPrinter);
    printLaidOutAfter(console, kPaperRule, kPaperIndent, ItemSeparator::kLineEnd, true);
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

// "ACCOUNT TOTAL IS " and the amount through its mask, laid out once for the
// screen and the paper, after the blanks of the tab to its column. The text
// fits after the tab on either channel, so the fit rule never moves it.
class TotalLayout {
 public:
  std::string_view layOut(double total) {
    text_.assign(kTotalColumnBlanks);
    text_.append(kTotalLead);
    walk_.rewind();
    walk_.appendNumber(text_, total, Precision::kDouble);
    return text_;
  }

 private:
  MaskWalk walk_{FieldMask(kTotalMask)};
  std::string text_;
};

// The total's text at its column, then the label, which a statement of its
// own prints on the same line (a mask takes no text there).
void printTotalLine(Console& console, Channel channel, std::string_view text,
                    std::string_view label) {
  console.beginStatement(channel);
  printLaidOutAfter(console, text, kTotalColumnBlanks.size(), ItemSeparator::kAdjacent, true);
  showLine(console, channel, label);
}

// One transaction as the account of a number lists it.
struct Entry {
  std::int16_t number;  // the account number it is listed under, rounded
  ActivitySide side;
  std::size_t index;  // into the books' journal
};

// Every account number's entries in journal order, found in one pass rather
// than one pass per account, and kept in one array ordered by number. A
// transaction on both sides of one number is its debit only. Rounded
// numbers, not totals indexes: an account stored as "-5" is listed with its
// transactions. Two characters cannot hold a value outside the 16-bit range.
std::vector<Entry> entriesByNumber(const Books& books) {
  std::vector<Entry> entries;
  entries.reserve(2 * books.journal.size());
  for (std::size_t index = 0; index < books.journal.size(); ++index) {
    const JournalTransaction& transaction = books.journal[index];
    const std::int16_t debit = roundedAccountNumber(transaction.debitAccount);
    const std::int16_t credit = roundedAccountNumber(transaction.creditAccount);
    entries.push_back({debit, ActivitySide::kDebit, index});
    if (credit != debit) entries.push_back({credit, ActivitySide::kCredit, index});
  }
  if (entries.empty()) return entries;
  // A counting sort over the numbers met, which are few: stable, so each
  // number's entries stay in journal order.
  const auto [lowest, highest] =
      std::minmax_element(entries.begin(), entries.end(),
                          [](const Entry& a, const Entry& b) { return a.number < b.number; });
  const int low = lowest->number;
  std::vector<std::size_t> starts(static_cast<std::size_t>(highest->number - low) + 2, 0);
  for (const Entry& entry : entries) ++starts[static_cast<std::size_t>(entry.number - low) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<Entry> sorted(entries.size());
  for (const Entry& entry : entries) {
    sorted[starts[static_cast<std::size_t>(entry.number - low)]++] = entry;
  }
  return sorted;
}

// The entries listed under one number, in journal order.
std::span<const Entry> entriesOf(const std::vector<Entry>& entries, std::int16_t number) {
  const auto [first, last] =
      std::equal_range(entries.begin(), entries.end(), Entry{number, ActivitySide::kDebit, 0},
                       [](const Entry& a, const Entry& b) { return a.number < b.number; });
  return {first, last};
}

// Fills one account's lines and total; false once the stop is met.
bool computeAccount(const std::vector<Entry>& entries, const Books& books,
                    const ChartAccount& account, AccountActivity& activity, ReportStop& stop) {
  double debitSum = 0;
  double creditSum = 0;
  const std::span<const Entry> listed =
      entriesOf(entries, roundedAccountNumber(account.accountNumber));
  activity.lines.reserve(listed.size());
  for (const Entry& entry : listed) {
    ActivityLine& line = activity.lines.emplace_back();
    line.transaction = static_cast<int>(entry.index) + 1;
    line.side = entry.side;
    double& sum = entry.side == ActivitySide::kDebit ? debitSum : creditSum;
    const bool added = stop.attempt([&] {
      line.amount = amountOf(books, entry.index);
      sum = holdToRange(sum + *line.amount);
    });
    if (!added) return false;
  }
  const bool settled =
      stop.attempt([&] { activity.total = std::fabs(holdToRange(debitSum - creditSum)); });
  if (settled) activity.sideLabel = sideLabel(debitSum, creditSum);
  return settled;
}

}  // namespace

ActivityReport computeAccountActivity(const Books& books) {
  ActivityReport report;
  const std::vector<Entry> entries = entriesByNumber(books);
  report.accounts.reserve(books.chart.size());
  for (const ChartAccount& account : books.chart) {
    if (!computeAccount(entries, books, account, report.accounts.emplace_back(), report.stop)) {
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
  TransactionLayout layout(books.journal.size());
  TotalLayout totalLayout;
  for (std::size_t place = 0; place < report.accounts.size(); ++place) {
    const AccountActivity& activity = report.accounts[place];
    showAccountHeadings(console, printing, books.chart[place]);
    for (const ActivityLine& line : activity.lines) {
      const JournalTransaction& transaction =
          books.journal[static_cast<std::size_t>(line.transaction - 1)];
      showTransaction(console, printing, layout, transaction, line, report.stop);
    }
    const std::string_view total = totalLayout.layOut(report.stop.valueOrStop(activity.total));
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
