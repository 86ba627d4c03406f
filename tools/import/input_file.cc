/*
 * Reads a whole file through the seam: the file is opened first and then examined through its
 * descriptor, so the file checked is the file read, and a failing step becomes a CommandError.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "common/command_error.h"
#include "common/output_text.h"
#include "services/whole_file.h"

namespace brambledge {

std::string inputFileBytes(FileSeam& seam, const std::string& path, const std::string& what) {
  const std::string named = what + " " + quotedName(path);
  // Not blocking on a pipe or a device named by mistake, before fstat
  // tells what it is.
  const int descriptor = retryInterrupted(
      [&] { return seam.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
  // errno is copied at once, since building the message could change it.
  if (descriptor < 0) {
    const int error = errno;
    if (error == ENOENT) throw refusal(named + " does not exist");
    throw systemFailure(FailureKind::kCannotOpen, path, error);
  }
  // The error arrives already built, its errno read before close can change it. Nothing else owns
  // the descriptor, so it is closed here before the throw.
  const auto fail = [&](const CommandError& error) {
    seam.close(descriptor);
    throw error;
  };
  struct stat status {};
  if (seam.fstat(descriptor, &status) != 0) {
    fail(systemFailure(FailureKind::kCannotExamine, path, errno));
  }
  if (S_ISDIR(status.st_mode)) fail(refusal(named + " is a folder, not a file"));
  if (!S_ISREG(status.st_mode)) fail(refusal(named + " is not a regular file"));
  std::string bytes;
  if (const int error = readWholeFile(seam, descriptor, bytes); error != 0) {
    fail(systemFailure(FailureKind::kCannotRead, path, error));
  }
  seam.close(descriptor);
  return bytes;
}

}  // namespace brambledge
