#!/usr/bin/env bash
# Every system call on a file of the books, the spool, a history, a lock or
# an output goes through FileSeam, and the seam is handed down from each
# command's entry point. Fails, printing each line, on
#   - a raw file call (::open, ::pwrite, ::flock, ::rename, ::mkostemp, ...)
#     or a stream or std::filesystem look at a file, outside the few files
#     listed below with their reasons;
#   - systemFileSeam() anywhere but the seam itself and the entry points
#     (src/main.cc, tools/NAME/main.cc), so no header takes it as a default
#     and no function reaches past the seam it was given.
set -euo pipefail
src=${1:?usage: check_seam.sh SRC_FOLDER TOOLS_FOLDER}
tools=${2:?usage: check_seam.sh SRC_FOLDER TOOLS_FOLDER}
root=$(dirname "$src")

calls='open|openat|creat|pread|pwrite|read|write|ftruncate|truncate|fsync|fdatasync|flock|fcntl'
calls+='|rename|renameat|renameat2|link|linkat|symlink|unlink|unlinkat|stat|lstat|fstat|fstatat'
calls+='|mkstemp|mkostemp|fchmod|chmod|fchown|chown|opendir|readdir|closedir|realpath|close|umask'
calls+='|time|fopen'
raw="(^|[^A-Za-z0-9_:])::($calls)\\(|std::(filesystem|ifstream|ofstream|fstream|fopen|time)\\b"

# FILE:WHAT, WHAT a call's name or "*" for every one, each with its reason.
allowed=(
  "src/services/file_seam.cc:*"                # the seam's own calls
  "src/services/standard_descriptors.cc:open"  # /dev/null on a closed 0, 1 or 2
  "src/services/standard_descriptors.cc:close"
  "src/services/standard_descriptors.cc:fcntl"
  "src/services/piped_back_end.cc:read"       # the keys and the screen on a pipe
  "src/services/piped_back_end.cc:write"
  "src/services/terminal_back_end.cc:write"   # the terminal
  "tools/common/ending_signals.cc:unlink"     # a signal handler: async-signal-safe calls only
  "tools/common/output_file.cc:umask"         # the process's mask, no file
  "tools/pdf/font_file.cc:filesystem"         # finding the printer font
  "tools/pdf/font_file.h:filesystem"
  "tools/pdf/pdf_writer.cc:filesystem"
  "tools/pdf/pdf_writer.h:filesystem"
)

is_allowed() {
  local file=$1 what=$2 entry
  for entry in "${allowed[@]}"; do
    [[ $entry == "$file:$what" || $entry == "$file:*" ]] && return 0
  done
  return 1
}

status=0
while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#"$root"/}
  what=$(grep -oE "$raw" <<<"${hit#*:*:}" | head -1 | sed -E 's/^[^:]*:://; s/^std:://; s/\($//; s/\\b$//')
  what=${what%(}
  if ! is_allowed "$file" "$what"; then
    echo "past the seam: $file:${hit#*:}"
    status=1
  fi
done < <(grep -rnE "$raw" "$src" "$tools" --include='*.h' --include='*.cc' || true)

while IFS= read -r hit; do
  file=${hit%%:*}
  file=${file#"$root"/}
  case $file in
    src/services/file_seam.h | src/services/file_seam.cc | src/main.cc | tools/*/main.cc) ;;
    *)
      echo "the system's seam taken, not given: $file:${hit#*:}"
      status=1
      ;;
  esac
done < <(grep -rn 'systemFileSeam()' "$src" "$tools" --include='*.h' --include='*.cc' || true)
exit $status
