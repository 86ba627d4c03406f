#!/usr/bin/env bash
# The seam check on a small tree: a sound one passes, and each kind of
# breach fails with the file and the line: a raw call, a stream or
# std::filesystem look at a file, the system's seam as a default argument,
# and the system's seam taken below an entry point.
set -euo pipefail
check=$(dirname "$0")/check_seam.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/src/{services,shell} "$tree"/tools/{common,export,pdf}
cat >"$tree/src/services/file_seam.cc" <<'CODE'
int SystemFileSeam::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
FileSeam& systemFileSeam() { static SystemFileSeam seam; return seam; }
CODE
echo 'int fd = seam.open(path, O_RDONLY, 0); seam_.pwrite(fd, b, n, 0);' >"$tree/src/shell/lock.cc"
echo 'int main() { return run(brambledge::systemFileSeam()); }' >"$tree/tools/export/main.cc"
echo 'std::filesystem::path findPrinterFont();' >"$tree/tools/pdf/font_file.h"

failures=0
expect() {
  local want=$1 wanted_line=$2 output status=0
  output=$(bash "$check" "$tree/src" "$tree/tools" 2>&1) || status=$?
  if [[ $want == pass && $status -ne 0 ]] || [[ $want == fail && $status -eq 0 ]] ||
    [[ -n $wanted_line && $output != *"$wanted_line"* ]]; then
    echo "expected $want ${wanted_line:+with \"$wanted_line\"}, got status $status: $output"
    failures=$((failures + 1))
  fi
}
breach() {
  local file=$1 line=$2 wanted=$3
  echo "$line" >"$tree/$file"
  expect fail "$wanted"
  rm "$tree/$file"
}

expect pass ""
breach src/shell/raw.cc '  if (::flock(fd, LOCK_EX) != 0) return;' \
  'past the seam: src/shell/raw.cc:1:  if (::flock(fd, LOCK_EX) != 0) return;'
breach tools/common/temporary.cc '  const int fd = ::mkostemp(name.data(), O_CLOEXEC);' \
  'past the seam: tools/common/temporary.cc:1:'
breach tools/export/read.cc '  std::ifstream in(path, std::ios::binary);' \
  'past the seam: tools/export/read.cc:1:'
breach src/shell/look.cc '  return std::filesystem::exists(path);' 'past the seam: src/shell/look.cc:1:'
breach src/shell/lock.h '  explicit LedgerLock(FileSeam& seam = systemFileSeam());' \
  'the system'"'"'s seam taken, not given: src/shell/lock.h:1:'
breach tools/export/export.cc '  return exportLedger(options, systemFileSeam());' \
  'the system'"'"'s seam taken, not given: tools/export/export.cc:1:'
expect pass ""
exit $((failures > 0))
