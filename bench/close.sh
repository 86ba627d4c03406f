#!/usr/bin/env bash
# brambledge-close on the largest ledger (100 accounts, 1000 transactions):
# the whole-process time of a close that writes the new ledger beside that
# of its dry run, which computes and proves the same but writes nothing, and
# the syncs each makes.
#
# Usage: bash bench/close.sh [RUNS]   (RUNS timed runs of each, default 30)
# The build goes to build-bench/ (BENCH_BUILD overrides); CLOSE names
# another brambledge-close to time (an earlier build, to compare).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}
runs=${1:-30}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brambledge-close bench_make_ledger >/dev/null
close=${CLOSE:-$build/brambledge/brambledge-close}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$build/bench_make_ledger" BIG

# Prints "median/min" in milliseconds of RUNS runs of the close; $1 is
# "dry" or "write". A written ledger is removed after each run.
timed() {
  local times=() i start end
  for ((i = 0; i < runs + 2; i++)); do
    start=$(date +%s%N)
    if [ "$1" = dry ]; then
      "$close" --dry-run --retained 2 BIG NEXT >/dev/null
    else
      "$close" --retained 2 BIG NEXT >/dev/null
    fi
    end=$(date +%s%N)
    rm -f NEXT NEXTA NEXTN NEXT.history.txt
    ((i < 2)) || times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { printf "%.2f/%.2f\n", t[int((NR + 1) / 2)] / 1000, t[1] / 1000 }'
}

syncs() {
  if command -v strace >/dev/null; then
    strace -f -c -e trace=fsync,fdatasync "$close" --retained 2 BIG NEXT 2>&1 >/dev/null |
      awk '$NF == "fdatasync" || $NF == "fsync" { n += $4 } END { print n + 0 }'
    rm -f NEXT NEXTA NEXTN NEXT.history.txt
  else
    echo "-"
  fi
}

echo "brambledge-close, median/min ms of $runs runs"
echo "  dry run:        $(timed dry)"
echo "  writing NEXT:   $(timed write)"
echo "  syncs of a run: $(syncs)"
