// The sample ledger DEMO in a test's folder, written from its readable
// source as brambledge-sample writes it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "sample_source.h"
#include "sample_writer.h"
#include "support/program_driver.h"

namespace brambledge::testing {

inline void writeDemo(const LedgerFolder& folder) {
  std::ifstream in(DEMO_LEDGER_SOURCE, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_EQ(sample::writeSampleLedger(sample::readSampleSource(text).ledger, folder.base("DEMO"),
                                      systemFileSeam()),
            std::nullopt);
}

}  // namespace brambledge::testing
