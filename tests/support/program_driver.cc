/*
 * Gives tests a ledger folder on disk, fixture records to put in it and a way to run the program
 * on it from a list of keys. A test usually writes files into a LedgerFolder, passes its base name
 * through startUpKeys to runProgramWith, then checks the returned ProgramRun and the folder's
 * bytes.
 */
#include "support/program_driver.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/console.h"
#include "services/keys.h"
#include "services/record_file.h"
#include "support/break_request.h"
#include "support/memory_printer_port.h"

namespace brambledge::testing {

LedgerFolder::LedgerFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brambledge-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so path_ is taken only afterwards.
  // Going on with an empty path_ would make file("L") name "/L", outside any test folder.
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
}

LedgerFolder::~LedgerFolder() {
  // The error_code form keeps a failed removal from throwing out of the destructor; the folder
  // then stays behind.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string LedgerFolder::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream bytes;
  // A missing file puts nothing in, so it reads the same as an empty one; exists() tells them
  // apart.
  bytes << in.rdbuf();
  return bytes.str();
}

bool LedgerFolder::exists(std::string_view name) const {
  return std::filesystem::exists(file(name));
}

std::map<std::string, std::string> LedgerFolder::allFiles() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    const std::string name = entry.path().filename().string();
    files[name] = read(name);
  }
  return files;
}

std::map<std::string, std::string> LedgerFolder::allEntries() const {
  std::map<std::string, std::string> entries;
  // The iterator does not enter folders reached through a link, so a link to a folder gives only
  // its "NAME ->" entry, while a link to a file gives that and the file's bytes.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    const std::string name = std::filesystem::relative(entry.path(), path_).string();
    if (entry.is_symlink()) entries[name + " ->"] = std::filesystem::read_symlink(entry).string();
    if (!entry.is_directory()) entries[name] = read(name);
  }
  return entries;
}

void LedgerFolder::write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ProgramRun::transcriptText() const {
  std::string joined;
  for (std::size_t i = 0; i < transcript.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += transcript[i];
  }
  return joined;
}

std::string startUpKeys(std::string_view baseName, std::string_view date) {
  return "\n" + std::string(baseName) + "\n" + std::string(date) + "\n";
}

ProgramRun runProgramWith(const std::vector<Key>& keys, FileSeam& seam, PrinterPort* printerPort) {
  // The flag outlives a run, so a break left by an earlier one would otherwise reach this one.
  clearBreakRequest();
  ScriptedBackEnd backEnd(keys);
  MemoryPrinterPort printer;
  Console console(backEnd, printerPort != nullptr ? *printerPort : printer);
  Transcript transcript;
  console.screen().setObserver(&transcript);
  RecordFiles files(seam);
  ProgramRun run;
  run.outcome = runProgram(console, files);
  run.finalScreen = screenRows(console.screen());
  run.screens = backEnd.screens();
  run.transcript = transcript.lines();
  // Stays empty when the caller gave a port, since the console then never sees this one.
  run.printer = printer.bytes();
  run.keysLeft = backEnd.keysLeft();
  run.beeps = backEnd.beeps();
  return run;
}

ProgramRun runProgramWith(std::string_view keys, FileSeam& seam, PrinterPort* printerPort) {
  return runProgramWith(typed(keys), seam, printerPort);
}

std::string record(std::initializer_list<std::pair<std::string_view, std::size_t>> fields) {
  std::string bytes;
  for (const auto& [text, width] : fields) {
    // Text longer than its field is cut and shorter text is filled on the right: "AB" in a width
    // of 4 becomes "AB" and two blanks. A number to be right-aligned must come with its own
    // leading blanks.
    std::string field(text.substr(0, width));
    field.resize(width, ' ');
    bytes += field;
  }
  // Also cuts fields that add up to more than 128 bytes.
  bytes.resize(128, '\0');
  return bytes;
}

std::string journalRecord(std::string_view date, std::string_view description,
                          std::string_view amount, std::string_view debit,
                          std::string_view credit) {
  // The fields take 42 bytes, with the amount at byte 28, the debit at 38 and the credit at 40; 86
  // zero bytes follow.
  return record({{date, 8}, {description, 20}, {amount, 10}, {debit, 2}, {credit, 2}});
}

std::string accountRecord(std::string_view number, std::string_view name, std::string_view type) {
  return record({{number, 2}, {name, 20}, {type, 1}});
}

std::string companyRecord(std::string_view name, std::string_view lastTransaction) {
  return record({{name, 40}, {lastTransaction, 4}});
}

}  // namespace brambledge::testing
