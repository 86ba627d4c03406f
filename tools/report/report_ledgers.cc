/*
 * Reads the named ledgers one after another, dates their transactions once, and then answers which
 * transactions and which years a span of dates touches. readYearLedgers builds each year through
 * datedLedger and ends with refuseOverlaps; the queries lean on that check, which leaves the first
 * dates rising from one dated ledger to the next. A transaction is known by its index in the
 * journal, the same index in `dates`, so selections are lists of indexes and not copies.
 */
#include "report_ledgers.h"

#include <algorithm>

#include "common/command_error.h"
#include "common/ledger_reader.h"
#include "common/opening_transactions.h"
#include "common/output_text.h"
#include "services/fatal.h"

namespace brambledge {

namespace {

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` holds `part`, letters A to Z in either case alike.
bool holdsInAnyCase(std::string_view text, std::string_view part) {
  // Both characters are folded while comparing, so neither text needs a converted copy; bytes
  // other than letters a to z must match exactly.
  const auto same = [](char a, char b) { return asciiUpper(a) == asciiUpper(b); };
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end();
}

YearLedger datedLedger(const std::string& baseName, StoredLedger books,
                       std::vector<std::string>& unreadable) {
  YearLedger year{baseName, std::move(books), {}, 0, std::nullopt, std::nullopt};
  // Counted from year.books, since `books` has already been moved from.
  year.openingCount = openingTransactionCount(year.books);
  for (std::size_t i = 0; i < year.books.journal.size(); ++i) {
    const std::string& typed = year.books.journal[i].date;
    const std::optional<CalendarDate> date = readLedgerDate(typed);
    // Pushed even when unreadable, so that `dates` stays as long as the journal and one index
    // serves both.
    year.dates.push_back(date);
    if (!date) {
      unreadable.push_back(oneLineText(baseName) + ": transaction " + std::to_string(i + 1) +
                           ": the date " + quotedField(typed) +
                           " cannot be read, so it is left out");
      continue;
    }
    // The journal need not be in date order, so both ends are tracked over every dated
    // transaction. They are set together: a year with a first date also has a last one.
    if (!year.firstDate || *date < *year.firstDate) year.firstDate = date;
    if (!year.lastDate || *year.lastDate < *date) year.lastDate = date;
  }
  return year;
}

// Each year's dates must all come before the next dated year's.
void refuseOverlaps(const std::vector<YearLedger>& years) {
  const YearLedger* previous = nullptr;
  for (const YearLedger& year : years) {
    if (!year.firstDate) continue;
    // Strictly before: a year ending 1983-12-31 may be followed by one starting 1984-01-01, but
    // not by one starting 1983-12-31. A ledger named twice fails here too.
    if (previous && !(*previous->lastDate < *year.firstDate)) {
      throw refusal("the ledgers " + quotedName(previous->baseName) + " (" +
                    isoDate(*previous->firstDate) + " to " + isoDate(*previous->lastDate) +
                    ") and " + quotedName(year.baseName) + " (" + isoDate(*year.firstDate) +
                    " to " + isoDate(*year.lastDate) +
                    ") overlap: name the years once each, earliest first");
    }
    previous = &year;
  }
}

}  // namespace

std::vector<std::size_t> YearLedgers::transactions(std::size_t year,
                                                   const TransactionFilter& filter,
                                                   bool withOpening) const {
  const YearLedger& ledger = years[year];
  std::vector<std::size_t> kept;
  for (std::size_t i = withOpening ? 0 : ledger.openingCount; i < ledger.dates.size(); ++i) {
    const std::optional<CalendarDate>& date = ledger.dates[i];
    if (!date) continue;
    if (filter.from && *date < *filter.from) continue;
    if (filter.to && *filter.to < *date) continue;
    if (filter.match &&
        !holdsInAnyCase(fieldText(ledger.books.journal[i].description), *filter.match)) {
      continue;
    }
    kept.push_back(i);
  }
  return kept;
}

// With years starting 1983-01-01 and 1984-01-01, 1983-12-31 gives index 0, 1984-01-01 gives 1, and
// a date in 1982 gives 0, because the first dated year is taken before the loop breaks.
std::size_t YearLedgers::yearHolding(const CalendarDate& date) const {
  std::optional<std::size_t> holding;
  for (std::size_t i = 0; i < years.size(); ++i) {
    if (!years[i].firstDate) continue;
    if (!holding || !(date < *years[i].firstDate)) holding = i;
    if (date < *years[i].firstDate) break;
  }
  // At least one ledger must be loaded, or the subtraction wraps around.
  return holding.value_or(years.size() - 1);
}

std::vector<std::size_t> YearLedgers::yearsBetween(const CalendarDate& from,
                                                   const CalendarDate& to) const {
  std::vector<std::size_t> dated;
  for (std::size_t i = 0; i < years.size(); ++i) {
    if (years[i].firstDate) dated.push_back(i);
  }
  if (dated.empty()) return {years.size() - 1};
  // A year holds the dates from its first (all before it, for the first
  // year) to the day before the next year's first (all after, for the last).
  std::vector<std::size_t> between;
  for (std::size_t k = 0; k < dated.size(); ++k) {
    const YearLedger& year = years[dated[k]];
    const bool startsInTime = k == 0 || !(to < *year.firstDate);
    // Gaps belong to the earlier year: if the second year's first date is 1984-01-05, a range
    // starting 1984-01-01 still includes the first year.
    const bool endsInTime = k + 1 == dated.size() || from < *years[dated[k + 1]].firstDate;
    if (startsInTime && endsInTime) between.push_back(dated[k]);
  }
  return between;
}

std::optional<CalendarDate> YearLedgers::firstDate() const {
  for (const YearLedger& year : years) {
    // The first dated year holds the earliest date because refuseOverlaps has settled the order.
    if (year.firstDate) return year.firstDate;
  }
  return std::nullopt;
}

std::optional<CalendarDate> YearLedgers::lastDate() const {
  for (auto year = years.rbegin(); year != years.rend(); ++year) {
    if (year->lastDate) return year->lastDate;
  }
  return std::nullopt;
}

YearLedgers readYearLedgers(const std::vector<std::string>& baseNames, FileSeam& seam,
                            std::vector<std::string>& unreadable) {
  YearLedgers ledgers;
  for (const std::string& baseName : baseNames) {
    StoredLedger books;
    try {
      books = readStoredLedger(baseName, seam);
    } catch (const ProgramStop& stop) {
      throw ledgerUnreadable(baseName, stop);
    }
    ledgers.years.push_back(datedLedger(baseName, std::move(books), unreadable));
  }
  // Comes after the loop because it compares neighbouring years, which must all be loaded.
  refuseOverlaps(ledgers.years);
  return ledgers;
}

}  // namespace brambledge
