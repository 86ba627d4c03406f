// Writes a sample ledger's three files as the program itself would have
// written them: the chart from record 1, the journal from record 1, and the
// company record with the number of the last transaction.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sample_source.h"
#include "services/file_seam.h"

namespace brambledge::sample {

// Writes the ledger under baseName (the journal file baseName, the chart
// baseName + "A", the company file baseName + "N") and returns nothing.
// Refuses, writing nothing and returning the reason, when any of the three
// files exists already: a ledger is never written over (a name that cannot
// be looked at is thrown as CommandError). The files are written whole or not at all
// (writeNewLedger): a failure (a folder that does not exist, a full disk) leaves none of them and
// is thrown as CommandError.
std::optional<std::string> writeSampleLedger(const SampleLedger& ledger, std::string_view baseName,
                                             FileSeam& seam);

}  // namespace brambledge::sample
