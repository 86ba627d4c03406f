#!/usr/bin/env bash
# The layer check on small trees: a sound one passes, and each kind of
# include that reaches up or sideways fails with the folder and the line.
set -euo pipefail
check=$(dirname "$0")/check_layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree"/src/{services,shell,journal,accounts,reports,menu} \
  "$tree"/tools/{common,export,close}
echo '#include "services/numbers.h"' >"$tree/src/shell/books.cc"
echo '#include "shell/books.h"' >"$tree/src/reports/totals.cc"
touch "$tree/tools/common/stored_books.h" "$tree/tools/export/account_names.h" \
  "$tree/tools/close/closing.h" "$tree/tools/close/generated.h.in"
printf '#include "%s"\n' shell/books.h common/stored_books.h closing.h generated.h \
  >"$tree/tools/close/close.cc"
printf '#include "%s"\n' shell/books.h account_names.h >"$tree/tools/export/export.cc"
printf '#include "%s"\n' services/numbers.h common/stored_books.h \
  >"$tree/tools/common/stored_books.cc"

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

expect pass ""

echo '#include "menu/ledger_cycle.h"' >"$tree/src/shell/upward.cc"
expect fail 'src/shell: #include "menu/ledger_cycle.h"'
rm "$tree/src/shell/upward.cc"

echo '#include "account_names.h"' >"$tree/tools/close/sideways.cc"
expect fail 'tools/close: #include "account_names.h"'
rm "$tree/tools/close/sideways.cc"

echo '#include "export/account_names.h"' >"$tree/tools/close/sideways.cc"
expect fail 'tools/close: #include "export/account_names.h"'
rm "$tree/tools/close/sideways.cc"

echo '#include "stored_books.h"' >"$tree/tools/export/bare.cc"
expect fail 'tools/export: #include "stored_books.h"'
rm "$tree/tools/export/bare.cc"

echo '#include "common/closing.h"' >"$tree/tools/close/misplaced.cc"
expect fail 'tools/close: #include "common/closing.h"'
rm "$tree/tools/close/misplaced.cc"

echo '#include "closing.h"' >"$tree/tools/common/upward.cc"
expect fail 'tools/common: #include "closing.h"'
rm "$tree/tools/common/upward.cc"

echo '#include "support/program_driver.h"' >"$tree/tools/export/test_support.cc"
expect fail 'tools/export: #include "support/program_driver.h"'
rm "$tree/tools/export/test_support.cc"

expect pass ""
exit $((failures > 0))
