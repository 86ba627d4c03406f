// brambledge-sample: writes a sample ledger from its readable source.
//
//   brambledge-sample SOURCE BASENAME
//
// Reads SOURCE (see sample_source.h for its form) and writes the ledger
// files BASENAME, BASENAMEA and BASENAMEN. Exits 0 when written; 1 when the
// source has errors (each is listed), a file of the ledger exists already,
// or a file cannot be written; 2 for wrong arguments.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "sample_source.h"
#include "sample_writer.h"
#include "services/fatal.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: brambledge-sample SOURCE BASENAME\n");
    return 2;
  }
  const std::string sourcePath = argv[1];
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "brambledge-sample: cannot read %s\n", sourcePath.c_str());
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  const brambledge::sample::SampleSource source = brambledge::sample::readSampleSource(text);
  for (const std::string& error : source.errors) {
    std::fprintf(stderr, "%s: %s\n", sourcePath.c_str(), error.c_str());
  }
  if (!source.errors.empty()) return 1;

  try {
    if (auto refusal = brambledge::sample::writeSampleLedger(source.ledger, argv[2])) {
      std::fprintf(stderr, "brambledge-sample: %s\n", refusal->c_str());
      return 1;
    }
  } catch (const brambledge::ProgramStop& stop) {
    std::fprintf(stderr, "brambledge-sample: %s\n", stop.what());
    return 1;
  }
  std::printf("%s: %zu accounts, %zu transactions\n", argv[2], source.ledger.accounts.size(),
              source.ledger.transactions.size());
  return 0;
}
