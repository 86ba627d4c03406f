// A FaultyFileSeam that also keeps every call made through it, in order,
// with what each pwrite put where. From the log of a run without faults a
// test works out what must be on disk when the Nth call of a kind fails;
// the descriptors still open show whether every file was closed.
#pragma once

#include <fcntl.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "support/faulty_file_seam.h"

namespace brambledge::testing {

class LoggingSeam : public FaultyFileSeam {
 public:
  struct Call {
    SeamCall kind;
    std::string path;   // the file the call was made on; "" when not known
    off_t offset = 0;   // pwrite: where
    std::string bytes;  // pwrite: what
  };

  int open(const char* path, int flags, mode_t mode) override {
    log(SeamCall::kOpen, -1).path = path;
    const int descriptor = FaultyFileSeam::open(path, flags, mode);
    if (descriptor >= 0) paths_[descriptor] = path;
    return descriptor;
  }
  ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) override {
    log(SeamCall::kPread, fd);
    return FaultyFileSeam::pread(fd, buffer, count, offset);
  }
  ssize_t pwrite(int fd, const void* buffer, std::size_t count, off_t offset) override {
    Call& call = log(SeamCall::kPwrite, fd);
    call.offset = offset;
    call.bytes.assign(static_cast<const char*>(buffer), count);
    const ssize_t written = FaultyFileSeam::pwrite(fd, buffer, count, offset);
    // Only what reached the file counts; a failed call wrote nothing.
    call.bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return written;
  }
  int fdatasync(int fd) override {
    log(SeamCall::kFdatasync, fd);
    return FaultyFileSeam::fdatasync(fd);
  }
  int fstat(int fd, struct stat* status) override {
    log(SeamCall::kFstat, fd);
    return FaultyFileSeam::fstat(fd, status);
  }
  int fcntl(int fd, int command, int argument) override {
    log(SeamCall::kFcntl, fd);
    const int result = FaultyFileSeam::fcntl(fd, command, argument);
    // A duplicate is the same file under another descriptor.
    if (command == F_DUPFD_CLOEXEC && result >= 0) paths_[result] = paths_[fd];
    return result;
  }
  int close(int fd) override {
    log(SeamCall::kClose, fd);
    paths_.erase(fd);
    return FaultyFileSeam::close(fd);
  }

  const std::vector<Call>& calls() const { return calls_; }
  std::size_t openDescriptors() const { return paths_.size(); }

  // Where in calls() the nth call (from 1) of `kind` stands; calls().size()
  // when there are fewer.
  std::size_t indexOf(SeamCall kind, int nth) const {
    for (std::size_t i = 0; i < calls_.size(); ++i) {
      if (calls_[i].kind == kind && --nth == 0) return i;
    }
    return calls_.size();
  }

  int count(SeamCall kind) const {
    int calls = 0;
    for (const Call& call : calls_) calls += call.kind == kind ? 1 : 0;
    return calls;
  }

 private:
  Call& log(SeamCall kind, int fd) {
    const auto found = paths_.find(fd);
    calls_.push_back(Call{kind, found == paths_.end() ? "" : found->second, 0, ""});
    return calls_.back();
  }

  std::vector<Call> calls_;
  std::map<int, std::string> paths_;
};

// The files' bytes after the pwrites among the first `callCount` calls of
// the log, applied in order over `files`, which are named by their last path
// component, so that runs in different folders compare. Writes to files not
// among them (the history) are left out.
inline std::map<std::string, std::string> afterWrites(std::map<std::string, std::string> files,
                                                      const std::vector<LoggingSeam::Call>& calls,
                                                      std::size_t callCount) {
  for (std::size_t i = 0; i < callCount && i < calls.size(); ++i) {
    const LoggingSeam::Call& call = calls[i];
    if (call.kind != SeamCall::kPwrite || call.bytes.empty()) continue;
    const auto file = files.find(call.path.substr(call.path.find_last_of('/') + 1));
    if (file == files.end()) continue;
    std::string& bytes = file->second;
    const auto end = static_cast<std::size_t>(call.offset) + call.bytes.size();
    if (bytes.size() < end) bytes.resize(end, '\0');
    bytes.replace(static_cast<std::size_t>(call.offset), call.bytes.size(), call.bytes);
  }
  return files;
}

}  // namespace brambledge::testing
