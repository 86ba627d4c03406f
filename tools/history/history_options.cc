/*
 * Turns the parsed command line into HistoryOptions and refuses combinations that do not go
 * together, before a ledger is opened. The option table says what can be given, and
 * readHistoryOptions reads the values from the parsed line. The action is settled first, because
 * the later checks on --expect, --force, the filters and the count of names all depend on it. Each
 * refusal raised here is a UsageError with a message that names the option or operand at fault.
 */
#include "history_options.h"

#include <charconv>
#include <regex>

#include "common/history_check.h"
#include "common/ledger_date.h"
#include "shell/ledger_names.h"

namespace brambledge {

namespace {

// The 0 for "expect" fills the place of the short letter, so that the name of its value can
// follow. The table has static storage, which keeps the span handed out by historyCommandOptions()
// valid.
constexpr CommandOption kHistoryOptions[] = {
    {"transaction", 't', "N"},    {"account", 'a', "SEQ"},
    {"since", 's', "YYYY-MM-DD"}, {"verify"},
    {"expect", 0, "N:DIGEST"},    {"head"},
    {"undo", 'u', "N"},           {"force", 'f'},
    {"before", 'b', "N"},
};

// YYYY-MM-DD, its digits checked: a day of the calendar.
bool isDay(const std::string& text) {
  // Works by position, and std::stoi throws on text that is not a number, so the caller has to
  // match the pattern first. In "2026-12-26" the month is the two characters from 5.
  const auto part = [&](std::size_t at, std::size_t length) {
    return std::stoi(text.substr(at, length));
  };
  return isCalendarDay(part(0, 4), part(5, 2), part(8, 2));
}

std::int64_t wholeNumber(const std::string& option, const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" is caught by `end`, and a
  // number too large for 64 bits by `error`. "-3" is read in full and fails the last test.
  if (error != std::errc() || end != text.data() + text.size() || value < 1) {
    throw UsageError("--" + option + " takes a whole number from 1: \"" + text + "\" given");
  }
  return value;
}

int recordNumber(const std::string& option, const std::string& text) {
  const std::int64_t value = wholeNumber(option, text);
  // Tested while still 64 bits wide, so the cast below cannot change the number.
  if (value > 32767) throw UsageError("--" + option + " takes a number up to 32767");
  return static_cast<int>(value);
}

}  // namespace

std::span<const CommandOption> historyCommandOptions() { return kHistoryOptions; }

HistoryOptions readHistoryOptions(const CommandLine& line) {
  HistoryOptions options;
  // Counts the actions given; with none, the default kList stays.
  int actions = 0;
  if (line.has("verify")) {
    options.action = HistoryOptions::Action::kVerify;
    ++actions;
  }
  if (line.has("head")) {
    options.action = HistoryOptions::Action::kHead;
    ++actions;
  }
  if (const auto undo = line.value("undo")) {
    options.action = HistoryOptions::Action::kUndo;
    options.change = wholeNumber("undo", *undo);
    ++actions;
  }
  if (const auto before = line.value("before")) {
    options.action = HistoryOptions::Action::kBefore;
    options.change = wholeNumber("before", *before);
    ++actions;
  }
  // --undo and --before both write options.change, so past this check the number belongs to the
  // action that is set.
  if (actions > 1) throw UsageError("give one of --verify, --head, --undo and --before");
  if (const auto expect = line.value("expect")) {
    if (options.action != HistoryOptions::Action::kVerify) {
      throw UsageError("--expect goes with --verify alone");
    }
    // anchorOfText() gives nothing for text it cannot read, which would look the same as no
    // --expect at all; hence the test that follows.
    options.expect = anchorOfText(*expect);
    if (!options.expect) {
      throw UsageError("--expect takes N:DIGEST as --head prints it: \"" + *expect + "\" given");
    }
  }
  const bool listing = options.action == HistoryOptions::Action::kList;
  for (const char* filter : {"transaction", "account", "since"}) {
    // A filter beside another action is refused, not ignored, so that nobody takes --verify with
    // --account for a check of one account.
    if (line.has(filter) && !listing) {
      throw UsageError(std::string("--") + filter + " goes with the list alone");
    }
  }
  options.force = line.has("force");
  if (options.force && options.action != HistoryOptions::Action::kUndo) {
    throw UsageError("--force goes with --undo alone");
  }
  if (const auto transaction = line.value("transaction")) {
    options.filter.transaction = recordNumber("transaction", *transaction);
  }
  if (const auto account = line.value("account")) {
    options.filter.account = recordNumber("account", *account);
  }
  if (const auto since = line.value("since")) {
    // The pattern is tested first and || stops there when it fails, so isDay() sees digits in the
    // right places only. It then turns down days such as 2026-02-30.
    if (!std::regex_match(*since, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")) || !isDay(*since)) {
      throw UsageError("--since takes a day as YYYY-MM-DD: \"" + *since + "\" given");
    }
    options.filter.since = *since;
  }

  // Only --before names a second ledger, the one to be written.
  const std::size_t wanted = options.action == HistoryOptions::Action::kBefore ? 2 : 1;
  if (line.operands.size() != wanted) {
    throw UsageError(
        std::string(wanted == 2 ? "give two ledgers, BASE and NEW" : "give one ledger, BASE") +
        ": " + std::to_string(line.operands.size()) + " given");
  }
  options.base = std::string(withoutDrive(line.operands[0]));
  if (wanted == 2) options.newBase = line.operands[1];
  // BASE is tested after withoutDrive() has shortened it, so an operand that was not empty as
  // typed can still be refused. NEW is passed on as typed; writeLedgerBefore applies the name
  // rules to it.
  if (options.base.empty() || (wanted == 2 && options.newBase.empty())) {
    throw UsageError("a ledger's base name is empty");
  }
  return options;
}

// This text is kept by hand beside kHistoryOptions; a change to an option's name, letter or value
// has to be made in both.
std::string historyHelpText() {
  return "Usage: brambledge-history [OPTION]... BASE\n"
         "       brambledge-history --before N BASE NEW\n"
         "\n"
         "Shows the history of the Brambledge ledger BASE: every change the program and\n"
         "the companion commands made to its records, oldest first, numbered from 1, with\n"
         "what was there before and what came instead.\n"
         "\n"
         "  -t, --transaction=N  list the changes of transaction N alone\n"
         "  -a, --account=SEQ    list the changes of the account at sequence number SEQ\n"
         "  -s, --since=YYYY-MM-DD\n"
         "                       list the changes made on that day (UTC) or later\n"
         "      --verify         check the history from end to end and every byte of the\n"
         "                       files against it; exit status 1 when anything disagrees\n"
         "      --expect=N:DIGEST\n"
         "                       with --verify: change N must have that digest, as\n"
         "                       --head printed it\n"
         "      --head           print the last change's number and digest, to keep\n"
         "                       elsewhere\n"
         "  -u, --undo=N         put back the record change N overwrote, as a change of\n"
         "                       its own\n"
         "  -f, --force          with --undo: even when a later change touched the record\n"
         "  -b, --before=N       write the new ledger NEW as BASE stood before change N\n"
         "  -h, --help           show this text\n"
         "      --version        show the version\n";
}

}  // namespace brambledge
