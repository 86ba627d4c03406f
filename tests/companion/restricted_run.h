// Runs a companion command in a child process under what a test must not do
// to its own process: a file-size limit, or the rights of a user who cannot
// write the folder (root drops to nobody, since a folder's mode does not stop
// root; anyone else finds the folder made read-only for the run).
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brambledge::testing {

struct Restriction {
  std::optional<rlim_t> fileSizeLimit;  // RLIMIT_FSIZE, in bytes
  bool cannotWriteFolder = false;
};

struct RestrictedRun {
  int status = -1;  // the exit status; -1 when a signal ended the child
  int signal = 0;   // the signal that ended it
  std::string out;
  std::string err;
};

// The nobody account's numbers, as Debian gives them.
inline constexpr uid_t kNobodyUser = 65534;
inline constexpr gid_t kNobodyGroup = 65534;

// Starts `arguments` in `folder` under `restriction`, its standard input
// empty; `started`, when given, is called with the child's process id once
// it runs (to send it a signal, say).
inline RestrictedRun runRestricted(const std::vector<std::string>& arguments,
                                   const std::string& folder, const Restriction& restriction,
                                   const std::function<void(pid_t)>& started = {}) {
  const bool dropToNobody = restriction.cannotWriteFolder && ::geteuid() == 0;
  struct stat folderStatus {};
  ::stat(folder.c_str(), &folderStatus);
  // nobody must reach the folder's files, but not write the folder.
  ::chmod(folder.c_str(), restriction.cannotWriteFolder && !dropToNobody ? 0555 : 0755);
  int out[2];
  int err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (const int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    const int nothing = ::open("/dev/null", O_RDONLY);
    ::dup2(nothing, 0);
    if (::chdir(folder.c_str()) != 0) ::_exit(121);
    if (restriction.fileSizeLimit) {
      const rlimit limit{*restriction.fileSizeLimit, *restriction.fileSizeLimit};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(122);
    }
    // Opened before the rights are dropped: the build folder may sit in a
    // folder nobody cannot enter (a clone in a mktemp -d folder, say).
    const int program = ::open(arguments[0].c_str(), O_RDONLY | O_CLOEXEC);
    if (program < 0) ::_exit(124);
    if (dropToNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 ||
                         ::setuid(kNobodyUser) != 0)) {
      ::_exit(123);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::fexecve(program, argv.data(), ::environ);
    ::_exit(124);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (started) started(child);
  RestrictedRun run;
  pollfd streams[] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[] = {&run.out, &run.err};
  for (int open = 2; open > 0;) {
    if (::poll(streams, 2, -1) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(streams[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        ::close(streams[i].fd);
        streams[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), folderStatus.st_mode & 07777);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  return run;
}

}  // namespace brambledge::testing
