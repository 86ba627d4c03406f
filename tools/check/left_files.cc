#include "left_files.h"

#include <algorithm>
#include <string_view>

#include "shell/ledger_layout.h"
#include "shell/unfinished_ledger.h"

namespace brambledge {

namespace {

// brambledge-import's temporary journal: mkstemp's six letters or digits.
constexpr std::size_t kImportLetters = 6;

bool allOf(std::string_view text, bool (*accepts)(char)) {
  return std::all_of(text.begin(), text.end(), accepts);
}

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

bool isLetterOrDigit(char c) {
  return isCapital(c) || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True when `tail`, what follows the "~", is one of the temporary names.
bool isTemporaryTail(std::string_view tail) {
  if (tail.size() >= kTemporaryLetters && allOf(tail.substr(0, kTemporaryLetters), isCapital)) {
    const std::string_view suffix = tail.substr(kTemporaryLetters);
    if (suffix.empty() || suffix == "A" || suffix == "N" || suffix == kHistorySuffix) return true;
  }
  return tail.size() == kImportLetters && allOf(tail, isLetterOrDigit);
}

}  // namespace

std::map<std::string, std::vector<std::string>> leftFilesByJournal(
    const std::vector<std::string>& folderNames) {
  std::map<std::string, std::vector<std::string>> left;
  for (const std::string& name : folderNames) {
    const std::size_t tilde = name.rfind('~');
    if (tilde == std::string::npos || tilde == 0) continue;
    if (isTemporaryTail(std::string_view(name).substr(tilde + 1))) {
      left[name.substr(0, tilde)].push_back(name);
    }
  }
  for (auto& [journal, files] : left) std::sort(files.begin(), files.end());
  return left;
}

}  // namespace brambledge
