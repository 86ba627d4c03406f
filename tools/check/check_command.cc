#include "check_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "common/command_error.h"
#include "common/output_text.h"
#include "finding.h"
#include "ledger_check.h"
#include "left_files.h"
#include "services/exit_statuses.h"
#include "services/path_parts.h"
#include "shell/ledger_lock.h"
#include "shell/ledger_names.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

namespace {

constexpr CommandOption kCheckOptions[] = {{"quiet", 'q', nullptr}};

// One ledger's outcome: its findings, or why it could not be checked.
struct Checked {
  std::string baseName;
  std::vector<Finding> findings;
  std::string failure;  // empty when checked
};

// What the program refuses to open where a ledger's journal is missing, by
// its own rule (findUnfinishedLedger): a chart and a company file without
// their journal, or the history of a ledger whose files are gone.
std::vector<std::pair<std::string, Finding>> remainsOfAbsentLedgers(
    const std::vector<std::string>& names, const std::set<std::string>& present, FileSeam& seam) {
  std::set<std::string> candidates;
  for (const std::string& name : names) {
    for (const std::string_view suffix :
         {std::string_view("A"), std::string_view("N"), kHistorySuffix}) {
      if (name.size() > suffix.size() && name.ends_with(suffix)) {
        candidates.insert(name.substr(0, name.size() - suffix.size()));
      }
    }
  }
  std::vector<std::pair<std::string, Finding>> remains;
  for (const std::string& baseName : candidates) {
    if (present.contains(baseName)) continue;
    const LedgerFileNames files = fileNamesOf(baseName);
    switch (findUnfinishedLedger(files, seam).state) {
      case UnfinishedLedger::State::kJournalMissing:
        remains.push_back({baseName,
                           {"files", "the journal " + quotedName(files.journal) +
                                         " is missing beside its chart and company "
                                         "file: the program refuses the ledger"}});
        break;
      case UnfinishedLedger::State::kHistoryOnly:
        remains.push_back(
            {baseName,
             {"files", quotedName(files.history) + " stands without its ledger's files: the "
                                                   "program refuses a new ledger of that name"}});
        break;
      case UnfinishedLedger::State::kNone:
      case UnfinishedLedger::State::kHalfWritten:  // its left files are named
        break;
    }
  }
  return remains;
}

// The ledgers of the working folder by their base names, in name order,
// and what stands of a ledger that is not there: the files a stopped
// command left for it, a chart without its journal, a history alone.
struct FolderLedgers {
  std::vector<std::string> baseNames;
  std::vector<Checked> leftForAbsentLedgers;
};

FolderLedgers folderLedgers(FileSeam& seam) {
  FolderLedgers folder;
  std::vector<LedgerFileNames> ledgers;
  if (!ledgersIn(".", seam, ledgers)) {
    throw systemFailure(FailureKind::kCannotListFolder, {}, errno);
  }
  std::set<std::string> journals;
  for (const LedgerFileNames& ledger : ledgers) {
    journals.insert(std::string(fileNameOf(ledger.journal)));
  }
  // A stopped command's new ledger under its temporary names is among the
  // files left for the ledger it was made for, never a ledger of its own.
  std::erase_if(journals, [](const std::string& name) {
    const std::size_t tilde = name.find('~');
    return tilde != std::string::npos && tilde != 0 &&
           !leftFilesOf(fileNamesOf(name.substr(0, tilde)), {name}).empty();
  });
  folder.baseNames.assign(journals.begin(), journals.end());

  std::vector<std::string> names;
  if (seam.listFolder(".", names) != 0) {
    throw systemFailure(FailureKind::kCannotListFolder, {}, errno);
  }
  std::map<std::string, std::vector<Finding>> absent;
  for (const auto& [baseName, files] : leftFilesOfAbsentLedgers(names, folder.baseNames)) {
    for (const std::string& file : files) {
      if (!ledgerInUse(file, seam)) absent[baseName].push_back(leftFileFinding(file));
    }
  }
  for (auto& [baseName, findings] : remainsOfAbsentLedgers(names, journals, seam)) {
    absent[baseName].push_back(std::move(findings));
  }
  for (auto& [baseName, findings] : absent) {
    folder.leftForAbsentLedgers.push_back({baseName, std::move(findings), ""});
  }
  return folder;
}

Checked checkOne(const std::string& baseName, FileSeam& seam) {
  try {
    return {baseName, checkLedger(baseName, seam), ""};
  } catch (const std::exception& error) {
    return {baseName, {}, error.what()};
  }
}

std::size_t notesOf(const Checked& checked) {
  return static_cast<std::size_t>(std::count_if(checked.findings.begin(), checked.findings.end(),
                                                [](const Finding& f) { return f.note; }));
}

std::string counted(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// "3 findings in BAD", "2 findings and 1 note in BAD", "1 note in X",
// "none in GOOD", "MISSING not checked".
std::string countText(const Checked& checked) {
  const std::string base = oneLineText(checked.baseName);
  if (!checked.failure.empty()) return base + " not checked";
  const std::size_t notes = notesOf(checked);
  const std::size_t findings = checked.findings.size() - notes;
  if (findings == 0 && notes == 0) return "none in " + base;
  std::string text;
  if (findings > 0) text = counted(findings, "finding", "findings");
  if (findings > 0 && notes > 0) text += " and ";
  if (notes > 0) text += counted(notes, "note", "notes");
  return text + " in " + base;
}

// The counts of every ledger, one after another; "no findings in DEMO"
// for one ledger with none.
std::string countLine(const std::vector<Checked>& all) {
  if (all.size() == 1 && all[0].failure.empty() && all[0].findings.empty()) {
    return "no findings in " + oneLineText(all[0].baseName);
  }
  std::string line;
  for (const Checked& checked : all) {
    if (!line.empty()) line += ", ";
    line += countText(checked);
  }
  return line;
}

}  // namespace

std::span<const CommandOption> checkCommandOptions() { return kCheckOptions; }

CheckOptions readCheckOptions(const CommandLine& line) {
  CheckOptions options;
  options.quiet = line.has("quiet");
  for (const std::string& operand : line.operands) {
    // Every drive is the working folder, as the program has it.
    const std::string baseName(withoutDrive(operand));
    if (baseName.empty()) throw UsageError("a ledger's base name is empty");
    options.baseNames.push_back(baseName);
  }
  return options;
}

std::string checkHelpText() {
  return "Usage: brambledge-check [OPTION]... [BASENAME]...\n"
         "Checks each ledger named (every ledger in the working folder when none is)\n"
         "for what its reports would count otherwise than it was typed, or leave out:\n"
         "accounts the chart lacks, amounts and dates the program reads otherwise,\n"
         "account numbers twice or out of range, control bytes, a company record and\n"
         "a journal that disagree, records cut short, files a stopped command left,\n"
         "every finding of brambledge-history --verify, and a balance sheet out of\n"
         "balance with the transactions that make it up. Only reads, and waits for\n"
         "no one: a ledger open in Brambledge is not checked.\n"
         "One line per finding, BASENAME: WHERE: WHAT, then a line counting them.\n"
         "Exit status 0 when nothing is found, 1 when anything is, 2 for a wrong\n"
         "command line, 3 when a ledger could not be checked.\n"
         "  -q, --quiet    print the findings only, without the count line\n"
         "  -h, --help     show this text\n"
         "      --version  show the version\n";
}

int runCheck(const CheckOptions& options, FileSeam& seam) {
  std::vector<Checked> all;
  if (options.baseNames.empty()) {
    FolderLedgers folder = folderLedgers(seam);
    if (folder.baseNames.empty() && folder.leftForAbsentLedgers.empty()) {
      throw refusal("no ledger in the working folder");
    }
    for (const std::string& baseName : folder.baseNames) all.push_back(checkOne(baseName, seam));
    for (Checked& left : folder.leftForAbsentLedgers) all.push_back(std::move(left));
  } else {
    for (const std::string& baseName : options.baseNames) all.push_back(checkOne(baseName, seam));
  }

  bool anyFound = false;
  bool anyFailed = false;
  for (const Checked& checked : all) {
    if (!checked.failure.empty()) {
      // In its place among the findings, where both streams go to one file.
      std::fflush(stdout);
      std::fprintf(stderr, "brambledge-check: %s\n", checked.failure.c_str());
      anyFailed = true;
      continue;
    }
    const std::string base = oneLineText(checked.baseName);
    for (const Finding& finding : checked.findings) {
      std::printf("%s: %s: %s\n", base.c_str(), finding.where.c_str(), finding.what.c_str());
    }
    anyFound = anyFound || checked.findings.size() > notesOf(checked);
  }
  if (!options.quiet) std::printf("%s\n", countLine(all).c_str());
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    throw systemFailure(FailureKind::kCannotWrite, {}, errno);
  }
  if (anyFailed) return kCheckNotCheckedStatus;
  return anyFound ? kCheckFoundStatus : kCommandDoneStatus;
}

}  // namespace brambledge
