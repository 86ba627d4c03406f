#include "import_history.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "common/command_error.h"
#include "shell/history_entry.h"
#include "shell/import_runs.h"

namespace brambledge {

namespace {

// Entries read at once.
constexpr std::size_t kEntriesAtOnce = 256;

void takeRun(const std::optional<ImportRun>& run, ImportedSources& sources) {
  if (!run || !run->taken) return;
  for (const ImportRun::Record& record : run->records) {
    sources.try_emplace(record.source, ImportedRow{record.change, record.recordNumber});
  }
}

}  // namespace

std::string importOperation(std::string_view source) {
  return std::string(kImportRecordPrefix) + std::string(source);
}

ImportedSources importedSources(FileSeam& seam, int descriptor, const std::string& path,
                                std::uint64_t journalLength) {
  ImportedSources sources;
  if (descriptor < 0) return sources;
  ImportRuns runs;
  std::vector<char> chunk(kEntriesAtOnce * kHistoryEntryLength);
  std::size_t held = 0;  // bytes of chunk not yet taken: part of an entry
  for (off_t offset = 0;;) {
    const ssize_t got = retryInterrupted(
        [&] { return seam.pread(descriptor, chunk.data() + held, chunk.size() - held, offset); });
    if (got < 0) {
      throw systemFailure(FailureKind::kCannotRead, path, errno, "nothing is imported");
    }
    if (got == 0) break;
    offset += got;
    held += static_cast<std::size_t>(got);
    std::size_t at = 0;
    for (; at + kHistoryEntryLength <= held; at += kHistoryEntryLength) {
      const auto entry = parseEntry(std::string_view(chunk.data() + at, kHistoryEntryLength));
      if (entry && !entry->isStart()) takeRun(runs.follow(*entry), sources);
    }
    std::memmove(chunk.data(), chunk.data() + at, held - at);
    held -= at;
  }
  takeRun(runs.finish(journalLength), sources);
  return sources;
}

}  // namespace brambledge
