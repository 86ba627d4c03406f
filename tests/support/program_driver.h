// Runs the whole program in-process, as a user would: keys in; the screen,
// the transcript, the printer bytes and the ledger files out.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "menu/ledger_cycle.h"
#include "services/file_seam.h"
#include "services/printer.h"
#include "support/scripted_back_end.h"

namespace brambledge::testing {

// A temporary folder for one test's ledgers, removed with everything in it.
class LedgerFolder {
 public:
  LedgerFolder();
  ~LedgerFolder();
  LedgerFolder(const LedgerFolder&) = delete;
  LedgerFolder& operator=(const LedgerFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file in the folder.
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The base name to type for a ledger in the folder ("<folder>/L" by default).
  std::string base(std::string_view name = "L") const { return file(name); }

  std::string read(std::string_view name) const;  // "" when missing
  bool exists(std::string_view name) const;
  // Every file of the folder by name, with its bytes.
  std::map<std::string, std::string> allFiles() const;
  // Every name in the folder and below it, with the bytes it leads to, and
  // where each link leads (as "NAME ->"): what a link made or followed
  // changes, too.
  std::map<std::string, std::string> allEntries() const;
  void write(std::string_view name, std::string_view bytes) const;

 private:
  std::string path_;
};

struct ProgramRun {
  ProgramOutcome outcome;
  std::vector<std::string> finalScreen;           // 25 rows of 80 bytes
  std::vector<std::vector<std::string>> screens;  // the screen at each wait for a key
  std::vector<std::string> transcript;            // see Transcript
  std::string printer;                            // every byte sent to the printer
  std::size_t keysLeft = 0;                       // keys the run did not read
  int beeps = 0;

  std::string transcriptText() const;
};

// The keys of the start-up: Enter at the title screen, the base name and the
// date, each ended by Enter.
std::string startUpKeys(std::string_view baseName, std::string_view date = "01/01/83");

// Runs the program with the keys (as in typed()), the record files on a seam
// (a FaultyFileSeam, or one that watches every call) and, when given, the
// printer on a port of the test's choosing (a spool file, or a port that
// fails); without one the printer's bytes are kept in the run's `printer`.
ProgramRun runProgramWith(const std::vector<Key>& keys, FileSeam& seam = systemFileSeam(),
                          PrinterPort* printerPort = nullptr);
ProgramRun runProgramWith(std::string_view keys, FileSeam& seam = systemFileSeam(),
                          PrinterPort* printerPort = nullptr);

// A record of 128 bytes from fields laid out from byte 0, each padded with
// blanks to its width, the rest zero bytes: for building fixture ledgers.
std::string record(std::initializer_list<std::pair<std::string_view, std::size_t>> fields);
std::string journalRecord(std::string_view date, std::string_view description,
                          std::string_view amount, std::string_view debit, std::string_view credit);
std::string accountRecord(std::string_view number, std::string_view name, std::string_view type);
std::string companyRecord(std::string_view name, std::string_view lastTransaction);

}  // namespace brambledge::testing
