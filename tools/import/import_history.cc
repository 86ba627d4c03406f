#include "import_history.h"

#include <cerrno>
#include <optional>

#include "common/command_error.h"
#include "shell/history_entry.h"
#include "shell/history_reader.h"
#include "shell/import_runs.h"

namespace brambledge {

namespace {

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
  HistoryReader reader(seam, descriptor);
  while (const std::optional<std::string_view> bytes = reader.next()) {
    const auto entry = parseEntry(*bytes);
    if (entry && !entry->isStart()) takeRun(runs.follow(*entry), sources);
  }
  if (reader.osError() != 0) {
    throw systemFailure(FailureKind::kCannotRead, path, reader.osError(), "nothing is imported");
  }
  takeRun(runs.finish(journalLength), sources);
  return sources;
}

}  // namespace brambledge
