// How an account number text is matched. Every rule reads the text by the
// text-to-number rule first, so "5", "05", "5 " and " 5" are one account and
// an empty or non-numeric text is 0; they differ in what they do with that
// value, on purpose:
//
//   text    accountNumberValue   roundedAccountNumber   accountIndex
//   "5.4"   5.4                  5                      5
//   "-5"    -5                   -5                     none
//   "1E3"   1000                 1000                   none
//   "AB"    0                    0                      0
//   ""      0                    0                      0
//
// The name lookups (the journal's over the account tables, the summary's
// over the chart) compare the values as they are, so no account 5 is found
// for "5.4". The account activity report and brambledge-export compare the
// rounded numbers, so an account stored as "-5" is listed with its
// transactions. The totals have places 0 to 110 only, so the reports that
// rest on them leave such an account out.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "services/call_site.h"

namespace brambledge {

// The highest account index of the totals.
inline constexpr int kMaxAccountIndex = 110;

// The value the account tables compare. Fatal: a value beyond the number
// range, "Overflow".
double accountNumberValue(std::string_view accountNumberText, CallSite where = {});

// The value rounded to the nearest whole number, halves away from zero: the
// account activity report's rule. Fatal: beyond -32768 to 32767, "Overflow".
std::int16_t roundedAccountNumber(std::string_view accountNumberText, CallSite where = {});

// The rounded number as an index of the totals, 0 to 110; nullopt outside.
std::optional<int> accountIndex(std::string_view accountNumberText, CallSite where = {});

}  // namespace brambledge
