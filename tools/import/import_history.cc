#include "import_history.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "import_error.h"
#include "shell/history_entry.h"
#include "shell/ledger_layout.h"

namespace brambledge {

std::string importOperation(std::string_view source) {
  return std::string(kImportRecordPrefix) + std::string(source);
}

ImportedSources importedSources(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return {};
    throw ImportError("cannot read the history \"" + path + "\": " + std::strerror(errno));
  }
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    throw ImportError("cannot read the history \"" + path + "\": " + std::strerror(errno));
  }
  ImportedSources sources;
  // An import's entries follow one another under the ledger's lock: its
  // records, then its count. Records that no count follows were never put
  // in the journal.
  ImportedSources pending;
  std::optional<HistoryEntry> lastPending;
  for (std::size_t at = 0; at + kHistoryEntryLength <= bytes.size(); at += kHistoryEntryLength) {
    const auto entry = parseEntry(std::string_view(bytes).substr(at, kHistoryEntryLength));
    if (!entry) continue;
    if (entry->operation.starts_with(kImportRecordPrefix) && entry->fileNumber == kJournalFile) {
      if (lastPending && !continuesImport(*lastPending, *entry)) pending.clear();
      pending.try_emplace(entry->operation.substr(kImportRecordPrefix.size()), entry->number);
      lastPending = entry;
      continue;
    }
    lastPending.reset();
    if (entry->operation == kImportOperation && entry->fileNumber == kCompanyFile) {
      sources.merge(pending);
    }
    pending.clear();
  }
  return sources;
}

}  // namespace brambledge
