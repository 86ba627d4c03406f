#!/usr/bin/env bash
# brambledge-import of a 900-row bank statement into the sample ledger: the
# syncs it makes (fsync and fdatasync, by strace) and its whole-process time.
#
# Usage: bash bench/import.sh
# The build goes to build-bench/ (BENCH_BUILD overrides).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${BENCH_BUILD:-$(dirname "$here")/build-bench}

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target brambledge-import brambledge-sample >/dev/null
import=$build/brambledge/brambledge-import
sample=$build/brambledge/brambledge-sample

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 900 payments of rent, each its own row.
for ((i = 0; i < 900; i++)); do
  printf '1983-04-%02d,RENT %d,-%d.50\n' $((1 + i % 28)) "$i" $((100 + i))
done >rent.csv
printf 'fields date, description, amount\naccount1 1\naccount2 52\n' >rent.csv.rules

fresh() {
  rm -f DEMO DEMOA DEMON DEMO.history.txt
  "$sample" >/dev/null
}

fresh
if command -v strace >/dev/null; then
  syncs=$(strace -f -c -e trace=fsync,fdatasync "$import" DEMO rent.csv 2>&1 >/dev/null |
    awk '$NF == "fdatasync" || $NF == "fsync" { n += $4 } END { print n + 0 }')
else
  syncs=-
fi
fresh
start=$(date +%s%N)
"$import" DEMO rent.csv >/dev/null
end=$(date +%s%N)

echo "brambledge-import of 900 rows into DEMO"
echo "  syncs:   $syncs"
echo "  time ms: $(((end - start) / 1000000))"
