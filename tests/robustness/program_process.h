// The real brambledge binary as a child process on its piped back end: keys
// written to its standard input, its screen read back as text from its
// standard output. The binary is programBinary()'s.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/program_binary.h"

namespace brambledge::testing {

class ProgramProcess {
 public:
  // Starts the binary in `folder` with pipes for its input and output
  // (standard error goes with the output). When `startGate` is a descriptor,
  // the child first waits to read one byte from it, so that several programs
  // can be let go at one moment by writing a byte for each.
  explicit ProgramProcess(const std::string& folder, int startGate = -1) {
    // A program that has ended makes typing fail instead of killing the test.
    ::signal(SIGPIPE, SIG_IGN);
    int input[2];
    int output[2];
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) std::abort();
    const std::string binary = programBinary();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      char byte;
      if (startGate >= 0 && ::read(startGate, &byte, 1) != 1) ::_exit(125);
      ::dup2(input[0], STDIN_FILENO);
      ::dup2(output[1], STDOUT_FILENO);
      ::dup2(output[1], STDERR_FILENO);
      if (::chdir(folder.c_str()) != 0) ::_exit(126);
      ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(input[0]);
    ::close(output[1]);
    input_ = input[1];
    output_ = output[0];
    ::fcntl(output_, F_SETFL, O_NONBLOCK);
  }

  ~ProgramProcess() {
    closeInput();
    if (!exited_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    ::close(output_);
  }

  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Types the keys ("\n" is Enter). False when the program no longer reads.
  bool type(std::string_view keys) {
    while (!keys.empty()) {
      const ssize_t written = ::write(input_, keys.data(), keys.size());
      if (written <= 0) return false;
      keys.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
  }

  // The end of the input: the program stops as it does at a break.
  void closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
  }

  // Everything the program has written so far.
  const std::string& output() {
    while (readAvailable(0)) {
    }
    return output_text_;
  }

  // Waits until the output holds `text` (counted from the start), or the
  // program's output ends, or `patience` passes. True when it came.
  bool waitFor(std::string_view text, std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
      if (output_text_.find(text) != std::string::npos) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !readAvailable(static_cast<int>(left.count()))) {
        return output_text_.find(text) != std::string::npos;
      }
    }
  }

  void signal(int signalNumber) { ::kill(pid_, signalNumber); }

  // Waits for the program to end and reads the rest of its output; returns
  // the raw wait status.
  int wait() {
    if (!exited_) {
      while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
      }
      exited_ = true;
    }
    while (readAvailable(100)) {
    }
    return status_;
  }

  // The exit status, or -1 when the program was killed by a signal.
  int exitStatus() {
    const int status = wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // Reads what is there, waiting up to timeoutMs for something. False when
  // nothing came: the time ran out or the output ended.
  bool readAvailable(int timeoutMs) {
    pollfd ready = {output_, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) return false;
    char buffer[65536];
    const ssize_t count = ::read(output_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_text_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  int output_ = -1;
  std::string output_text_;
  bool exited_ = false;
  int status_ = 0;
};

}  // namespace brambledge::testing
