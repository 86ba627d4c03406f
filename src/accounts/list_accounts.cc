/*
 * Lists the chart of accounts on the screen and, if the user wants a hard copy, on the printer in
 * the same pass. The menu function settles the paper question first, writes the headings, then
 * turns each chart entry into one line record that goes to the screen writer and, when wanted, the
 * printer writer. The books are only read.
 */
#include <string>
#include <string_view>

#include "accounts/accounts.h"
#include "services/hard_copy.h"
#include "services/output_lines.h"

namespace brambledge {

namespace {

constexpr int kTitleColumn = 14;
// The printed account line's tab columns; the headings start at the first.
constexpr int kPrinterSequenceColumn = 8;
// The headings start at column 8 and their second word 11 characters later, at 19, so the numbers
// stand two columns inside it.
constexpr int kPrinterNumberColumn = 21;
constexpr int kPrinterNameColumn = 30;
// The type heading begins 43 characters after column 8, at 51; the types stand two columns further
// in.
constexpr int kPrinterTypeColumn = 53;

void showHeading(Console& console, std::string_view companyName) {
  showLineAt(console, Channel::kScreen, kTitleColumn, companyName);
  showLineAt(console, Channel::kScreen, kTitleColumn, "CODE OF ACCOUNTS");
  showLine(console, Channel::kScreen, " ");
  showLine(console, Channel::kScreen,
           "SEQUENCE   ACCOUNT            ACCOUNT                  ACCOUNT ");
  showLine(console, Channel::kScreen,
           "NUMBER     NUMBER             NAME                     TYPE");
}

void printHeading(Console& console, std::string_view companyName, std::string_view date) {
  showLineAt(console, Channel::kPrinter, kTitleColumn, companyName);
  showLineAt(console, Channel::kPrinter, kTitleColumn, "CODE OF ACCOUNTS");
  showLine(console, Channel::kPrinter, date);
  showLine(console, Channel::kPrinter, std::string(52, '-'));
  showLine(console, Channel::kPrinter, " ");
  showLineAt(console, Channel::kPrinter, kPrinterSequenceColumn,
             "SEQUENCE   ACCOUNT    ACCOUNT              ACCOUNT ");
  showLineAt(console, Channel::kPrinter, kPrinterSequenceColumn,
             "NUMBER     NUMBER     NAME                 TYPE ");
}

struct AccountLine {
  int sequence;
  std::string number, name, type;
};

// On the screen the items stand in print zones: 1, 15, 29 and 57.
void showAccount(Console& console, const AccountLine& line) {
  console.beginStatement(Channel::kScreen);
  console.printNumber(line.sequence, Precision::kSingle, ItemSeparator::kNextZone);
  console.printText(line.number, ItemSeparator::kNextZone);
  // Zones are 14 columns apart, so the type lands on 57 only when the name runs past column 42; a
  // shorter one would leave it at 43.
  console.printText(line.name, ItemSeparator::kNextZone);
  console.printText(line.type, ItemSeparator::kLineEnd);
}

// On paper the items stand at fixed tab columns.
void printAccount(Console& console, const AccountLine& line) {
  console.beginStatement(Channel::kPrinter);
  console.tabTo(kPrinterSequenceColumn);
  // An adjacent item leaves the position right behind it, so the next tab alone decides where the
  // following item starts.
  console.printNumber(line.sequence, Precision::kSingle, ItemSeparator::kAdjacent);
  console.tabTo(kPrinterNumberColumn);
  console.printText(line.number, ItemSeparator::kAdjacent);
  console.tabTo(kPrinterNameColumn);
  console.printText(line.name, ItemSeparator::kAdjacent);
  console.tabTo(kPrinterTypeColumn);
  console.printText(line.type, ItemSeparator::kLineEnd);
}

}  // namespace

CycleStep listCodeOfAccounts(Ledger& ledger) {
  Console& console = ledger.console;
  const Books& books = ledger.books;
  // Asked before the screen is cleared, so the question does not stay above the listing; the
  // answer holds for the whole run.
  const bool onPaper = printsOnlyOnYes(console.askText("DO YOU WANT A HARD COPY (Y OR N)", true));
  const std::string& companyName = books.companyName;
  console.clearScreen();
  showHeading(console, companyName);
  if (onPaper) printHeading(console, companyName, ledger.currentDate);
  // The chart itself, not the account tables: they hold no type letter.
  for (std::size_t place = 0; place < books.chart.size(); ++place) {
    const ChartAccount& account = books.chart[place];
    // The sequence is the entry's place in the chart counted from 1, not its account number: place
    // 0 is shown as 1.
    const AccountLine line{static_cast<int>(place) + 1, account.accountNumber, account.accountName,
                           account.accountType};
    showAccount(console, line);
    if (onPaper) printAccount(console, line);
  }
  if (onPaper) showFormFeedLine(console);
  // Any number continues; the value is not used.
  console.askSingle("PRESS ENTER TO CONTINUE", false);
  console.clearScreen();
  // No file was closed here, so the menu can follow directly, without the reopening that the
  // journal choices ask for after their closeAll.
  return CycleStep::kShowMenu;
}

}  // namespace brambledge
