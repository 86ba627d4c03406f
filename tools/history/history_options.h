// The command line of brambledge-history:
//   brambledge-history [--transaction N] [--account SEQ] [--since YYYY-MM-DD] BASE
//   brambledge-history --verify [--expect N:DIGEST] BASE
//   brambledge-history --head BASE
//   brambledge-history --undo N [--force] BASE
//   brambledge-history --before N BASE NEW
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/command_options.h"
#include "common/history_check.h"
#include "history_list.h"

namespace brambledge {

struct HistoryOptions {
  enum class Action { kList, kVerify, kHead, kUndo, kBefore };
  Action action = Action::kList;
  std::string base;
  std::string newBase;                  // kBefore
  std::int64_t change = 0;              // kUndo, kBefore
  bool force = false;                   // kUndo
  ListFilter filter;                    // kList
  std::optional<HistoryAnchor> expect;  // kVerify
};

// The options beyond --help and --version: -t/--transaction, -a/--account,
// -s/--since, --verify, --expect, --head, -u/--undo, -f/--force, -b/--before.
std::span<const CommandOption> historyCommandOptions();

// What the command line asks for. Throws UsageError on two actions at once,
// an option that does not go with the action, a number that is not a whole
// number from 1, a date that is not YYYY-MM-DD, or the wrong count of base
// names (one; two with --before), or an empty one.
HistoryOptions readHistoryOptions(const CommandLine& line);

// The help text, ending in a line end.
std::string historyHelpText();

}  // namespace brambledge
