// A history entry read from any bytes, as brambledge-history reads every
// entry of a history that may have been changed outside the program.
// Properties: no entry is read from bytes of the wrong length; an entry
// read has a record number from 1 and 128-byte records, and written again
// with its digest's chain it reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "private_folder.h"
#include "shell/history_entry.h"
#include "shell/ledger_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  brambledge::fuzzing::privateFolder();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::optional<brambledge::HistoryEntry> entry = brambledge::parseEntry(bytes);
  if (!entry) return 0;
  FUZZ_CHECK(bytes.size() == brambledge::kHistoryEntryLength);
  if (!entry->isStart()) {
    FUZZ_CHECK(entry->recordNumber >= 1);
    FUZZ_CHECK(entry->after.size() == static_cast<std::size_t>(brambledge::kRecordLength));
    FUZZ_CHECK(!entry->before ||
               entry->before->size() == static_cast<std::size_t>(brambledge::kRecordLength));
  }
  brambledge::HistoryEntry again = *entry;
  const std::string written = brambledge::entryBytes(again, entry->digest);
  const std::optional<brambledge::HistoryEntry> back = brambledge::parseEntry(written);
  FUZZ_CHECK(back);
  FUZZ_CHECK(back->number == entry->number && back->time == entry->time &&
             back->command == entry->command && back->operation == entry->operation);
  FUZZ_CHECK(back->fileNumber == entry->fileNumber && back->recordNumber == entry->recordNumber);
  FUZZ_CHECK(back->lengthBefore == entry->lengthBefore && back->before == entry->before &&
             back->after == entry->after && back->fileDigests == entry->fileDigests);
  return 0;
}
