// A whole history read from any bytes and checked against a small ledger's
// files, as brambledge-history --verify checks a history that may have been
// changed outside the program, entries and all.
// Properties: the check ends for any bytes, its findings stay within their
// bound, it says the same twice, and rolled back to its first change the
// files hold no more than each can, or than it held.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/history_check.h"
#include "fuzz_check.h"
#include "private_folder.h"
#include "shell/ledger_layout.h"

namespace {

// The first bytes of the input choose the files' lengths, so that the
// lengths the entries claim meet files of every length.
brambledge::LedgerFileBytes filesFor(std::string_view& bytes) {
  brambledge::LedgerFileBytes files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (bytes.empty()) break;
    const auto records = static_cast<unsigned char>(bytes.front()) % 8;
    bytes.remove_prefix(1);
    if (records == 7) continue;  // no such file
    files[i] = std::string(records * brambledge::kRecordLength, static_cast<char>('A' + i));
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brambledge::fuzzing::privateFolder();
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const brambledge::LedgerFileBytes files = filesFor(bytes);
  const brambledge::HistoryBytes history{std::string(bytes)};
  const brambledge::CheckedLedgerFiles ledger = brambledge::CheckedLedgerFiles::of(files);
  const brambledge::HistoryVerdict verdict =
      brambledge::checkHistory(history, ledger, {std::nullopt, 1});
  FUZZ_CHECK(verdict.findings.size() <= 1000);
  FUZZ_CHECK(verdict.entries == history.entryCount());
  const brambledge::HistoryVerdict again = brambledge::checkHistory(history, ledger);
  FUZZ_CHECK(again.findings.size() == verdict.findings.size());
  FUZZ_CHECK(again.agrees() == verdict.agrees());
  FUZZ_CHECK(verdict.before.has_value() == (verdict.entries > 0));
  if (!verdict.before) return 0;
  for (int file = brambledge::kJournalFile; file <= brambledge::kCompanyFile; ++file) {
    const auto& rolled = (*verdict.before)[static_cast<std::size_t>(file - 1)];
    if (!rolled) continue;
    // No more than the file as it stands, or than it can hold.
    const std::size_t most =
        std::max(files[static_cast<std::size_t>(file - 1)].value_or("").size(),
                 static_cast<std::size_t>(brambledge::recordsFileCanHold(file) + 1) *
                     brambledge::kRecordLength);
    FUZZ_CHECK(rolled->size() <= most);
  }
  return 0;
}
