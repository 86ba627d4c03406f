// The ledgers a report reads: one a year, each transaction with its date as
// the program's companions read dates, and which transactions each report
// counts from each year.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/exported_books.h"
#include "common/ledger_date.h"
#include "services/file_seam.h"

namespace brambledge {

struct YearLedger {
  std::string baseName;
  StoredLedger books;
  // Each journal transaction's date; none for one whose date cannot be read.
  std::vector<std::optional<CalendarDate>> dates;
  // The first transactions, which carry the year before's balances.
  std::size_t openingCount = 0;
  // The earliest and latest dates read; none for a ledger without any.
  std::optional<CalendarDate> firstDate, lastDate;
};

// What a report counts of the transactions: those dated from `from` to
// `to`, inclusive, and whose description holds `match` in any case.
struct TransactionFilter {
  std::optional<CalendarDate> from, to;
  std::optional<std::string> match;
};

struct YearLedgers {
  std::vector<YearLedger> years;  // in the order named

  // The indexes of the transactions of year `year` that the filter keeps,
  // dated and in journal order; without the opening transactions when
  // `withOpening` is false.
  std::vector<std::size_t> transactions(std::size_t year, const TransactionFilter& filter,
                                        bool withOpening) const;

  // The year whose books hold the balances at `date`: the last one whose
  // first date is not after it, the first one for a date before all;
  // ledgers without dates hold none, unless no ledger has any.
  std::size_t yearHolding(const CalendarDate& date) const;

  // The years whose dates can lie between `from` and `to`.
  std::vector<std::size_t> yearsBetween(const CalendarDate& from, const CalendarDate& to) const;

  // The earliest and latest date of all the years; none when no
  // transaction has a readable date.
  std::optional<CalendarDate> firstDate() const;
  std::optional<CalendarDate> lastDate() const;
};

// Reads each ledger in turn, under its lock held shared while it is read,
// and dates its transactions. A transaction whose date cannot be read is
// described by one line in `unreadable` ("L: transaction 5: the date
// "25/12/84" cannot be read, so it is left out"). Throws CommandError for a
// ledger that cannot be read (readStoredLedger), and for two ledgers whose
// dates overlap or stand in the wrong order (the same one named twice among
// them), naming both.
YearLedgers readYearLedgers(const std::vector<std::string>& baseNames, FileSeam& seam,
                            std::vector<std::string>& unreadable);

}  // namespace brambledge
