/*
 * Creates the temporary folder once per process; its path, held in one function-local static, both
 * marks the setup as done and tells the exit handler what to delete.
 */
#include "private_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace brambledge::fuzzing {

namespace {

std::string& folderPath() {
  static std::string path;
  return path;
}

void removeFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(folderPath(), ignored);
}

void detachFromTerminal() {
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing < 0) std::abort();
  // If descriptor 0 was closed, open returns 0 itself, and closing it would undo the redirection.
  if (nothing != STDIN_FILENO) {
    if (::dup2(nothing, STDIN_FILENO) < 0) std::abort();
    ::close(nothing);
  }
}

}  // namespace

const std::string& privateFolder() {
  std::string& path = folderPath();
  if (!path.empty()) return path;
  std::string pattern =
      (std::filesystem::temp_directory_path() / "brambledge-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  path = pattern;
  // Registered after the path's static is constructed, so it runs before that string is destroyed.
  std::atexit(removeFolder);
  detachFromTerminal();
  return path;
}

}  // namespace brambledge::fuzzing
