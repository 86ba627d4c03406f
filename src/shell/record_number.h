// The record a typed number names, for the prompts that select a record by
// its number (a transaction to correct, a chart account to change).
#pragma once

#include <optional>

namespace brambledge {

// The typed value rounded to the nearest whole number, halves away from
// zero (2.5 names record 3), when that lies from 1 to lastRecord; nullopt
// otherwise, 0 and negative numbers included. lastRecord is at most 32766.
std::optional<int> recordNumberOf(float typed, int lastRecord);

}  // namespace brambledge
