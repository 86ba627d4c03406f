#!/usr/bin/env bash
# Two builds of the program side by side on the largest ledger: the
# instructions of each whole piped run (valgrind's callgrind, dynamic loading
# included) and the writes each makes to the spool (strace).
#
# Usage: bash bench/versus.sh OTHER_PROGRAM [THIS_PROGRAM]
# THIS_PROGRAM defaults to the optimised build in build-bench/ (made here).
# Build the other one the same way in its own worktree, for example:
#   git worktree add /tmp/before <commit>
#   cmake -S /tmp/before/bench -B /tmp/before/build-bench -G Ninja
#   cmake --build /tmp/before/build-bench --target brambledge
#   bash bench/versus.sh /tmp/before/build-bench/brambledge/brambledge
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}
other=$(realpath "${1:?usage: versus.sh OTHER_PROGRAM [THIS_PROGRAM]}")
if [[ $# -ge 2 ]]; then
  this=$(realpath "$2")
else
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target brambledge bench_make_ledger >/dev/null
  this=$build/brambledge/brambledge
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && "$build/bench_make_ledger" BIG)

# The instructions of one run of $1 with the keys in $work/keys.
instructions() {
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" <keys \
    2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
}

# The writes to the spool of one run of $1 with the keys in $work/keys.
spool_writes() {
  rm -f "$work/LPT1.PRN"
  (cd "$work" && strace -f -y -e trace=write,pwrite64,writev -o "$work/calls" "$1" <keys \
    >/dev/null)
  grep -c 'LPT1\.PRN>' "$work/calls" || true
}

start_up=$'\nBIG\n04/01/83\n'
# name, then the keys after the start-up with H for the hard-copy answer.
runs=(
  "start-up, choice 10" $'10\n'
  "general journal (2)" $'2\nH\n\n10\n'
  "account activity (4)" $'4\nH\n\n10\n'
  "accounts summary (5)" $'5\nH\n\n10\n'
  "code of accounts (7)" $'7\nH\n\n10\n'
  "statements (9)" $'9\nH\n\n\n10\n'
)

printf '%-22s %-6s %12s %12s %6s %7s %7s\n' run copy this other ratio writes w_other
for ((i = 0; i < ${#runs[@]}; i += 2)); do
  for copy in screen paper; do
    [[ $i -eq 0 && $copy == paper ]] && continue
    answer=N
    [[ $copy == paper ]] && answer=Y
    printf '%s' "$start_up${runs[i + 1]//H/$answer}" >"$work/keys"
    mine=$(instructions "$this")
    theirs=$(instructions "$other")
    writes=$(spool_writes "$this")
    other_writes=$(spool_writes "$other")
    printf '%-22s %-6s %12s %12s %6s %7s %7s\n' "${runs[i]}" "$copy" "$mine" "$theirs" \
      "$(awk -v a="$mine" -v b="$theirs" 'BEGIN { printf "%.3f", a / b }')" "$writes" \
      "$other_writes"
  done
done
