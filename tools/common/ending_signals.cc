#include "common/ending_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "common/held_signals.h"

namespace brambledge {
namespace {

// The temporary files made and not yet forgotten. A command has one or two
// at a time; the slots are plain character arrays, so the signal handler
// reads them without allocating. Slots change only while the ending signals
// are held off, so the handler never sees one half written.
constexpr std::size_t kSlots = 4;
std::array<std::array<char, PATH_MAX>, kSlots> temporaryNames{};

// Only async-signal-safe calls here, so the names are removed by the
// system's own unlink rather than through a seam.
void endOnSignal(int signalNumber) {
  for (const auto& name : temporaryNames) {
    if (name[0] != '\0') ::unlink(name.data());
  }
  ::_exit(128 + signalNumber);
}

}  // namespace

void installEndingSignals() {
  struct sigaction ending = {};
  ending.sa_handler = endOnSignal;
  sigemptyset(&ending.sa_mask);
  // While one ending runs, another signal waits: the files are removed once.
  for (const int signalNumber : kEndingSignals) sigaddset(&ending.sa_mask, signalNumber);
  for (const int signalNumber : kEndingSignals) sigaction(signalNumber, &ending, nullptr);
  struct sigaction ignored = {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  sigaction(SIGXFSZ, &ignored, nullptr);
}

int makeTemporaryFile(FileSeam& seam, std::string& pattern) {
  if (pattern.size() >= PATH_MAX) {
    errno = ENAMETOOLONG;
    return -1;
  }
  const HeldSignals held;
  auto free = temporaryNames.begin();
  while (free != temporaryNames.end() && (*free)[0] != '\0') ++free;
  if (free == temporaryNames.end()) {
    errno = EMFILE;
    return -1;
  }
  const int fd = seam.makeTemporary(pattern);
  if (fd >= 0) std::memcpy(free->data(), pattern.c_str(), pattern.size() + 1);
  return fd;
}

void forgetTemporaryFile(const std::string& path) {
  const HeldSignals held;
  for (auto& name : temporaryNames) {
    if (path == name.data()) name[0] = '\0';
  }
}

}  // namespace brambledge
