// A row to import put in the program's own record form, against the books
// it goes into: the date as MM/DD/YY, the description in the PC character
// set and cut to its 20 characters, the amount in its 10 characters, and
// both accounts found in the chart as the reports find them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/books.h"
#include "source_row.h"

namespace brambledge {

// A chart account a transaction can go to.
struct ChartEntry {
  int index = 0;       // its number as the reports index it
  std::string number;  // its number as stored, without padding: what the journal gets
  std::string name;    // its name as stored, without padding, in UTF-8
};

// The chart's accounts by the reports' rule: the first in sequence order of
// each number, a record never written or of a number the reports have no
// place for left out.
class ChartAccounts {
 public:
  explicit ChartAccounts(const Books& books);
  // The account of that index; none when the chart has none.
  const ChartEntry* byIndex(int index) const;
  // The first whose name is the text, compared without case and blanks.
  const ChartEntry* byName(std::string_view name) const;

 private:
  std::vector<ChartEntry> entries_;
};

struct FormedRow {
  // The five texts as the record gets them, before the padding.
  JournalTransaction record;
  const ChartEntry* debit = nullptr;
  const ChartEntry* credit = nullptr;
  // The description before its cut, in UTF-8, when it was cut.
  std::optional<std::string> cutFrom;
  int questionMarks = 0;
  // "the credit account 52 learned from transaction 17", when one was.
  std::string learned;
  // Why the row cannot go into the books; empty when it can.
  std::string refusal;
};

// The chart account a journal's account name gives: the number its last
// part starts with ("Assets:01 CASH"), or else the account of that name.
const ChartEntry* journalAccount(std::string_view name, const ChartAccounts& chart);

// The row in record form; a refusal from the reader stays its refusal. An
// account to be learned is the other account of the latest transaction of
// the books with the same description, compared without case and blanks.
FormedRow formRecord(const SourceRow& row, const Books& books, const ChartAccounts& chart);

// The date as the program's listings read it, MM/DD/YY; none for a year
// outside 1969 to 2068, which two digits do not give back.
std::optional<std::string> programDate(const CalendarDate& date);

}  // namespace brambledge
