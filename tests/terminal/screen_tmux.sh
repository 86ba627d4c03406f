#!/usr/bin/env bash
# What a person sees in a real terminal: letters in upper case whatever the
# terminal sends (F12 lets lower case through), the program's last screen
# left standing above the shell's prompt on every way out, PgUp and PgDn
# paging through the rows that scrolled away, and a terminal that cannot
# show the screen refused in one line. A shell in a tmux pane of 80x25 runs
# the brambledge binary; the sample ledger DEMO comes from brambledge-sample
# beside it.
#
# Usage: screen_tmux.sh path/to/brambledge
# Exits 0 when every check passes, 1 otherwise (and when tmux is missing).
set -u

socket_name=brambledge-screen
# shellcheck source=tests/terminal/tmux_common.sh
source "$(dirname "$0")/tmux_common.sh"

# The pane's rows with trailing blanks dropped.
pane_rows() { pane | sed 's/ *$//'; }

# True when the rows given follow one another in the pane, exactly.
rows_follow() {
  local wanted
  wanted=$(printf '%s\n' "$@")
  pane_rows | awk -v wanted="$wanted" '
    { rows[NR] = $0 }
    END {
      count = split(wanted, want, "\n")
      for (start = 1; start + count - 1 <= NR; start++) {
        for (i = 1; i <= count && rows[start + i - 1] == want[i]; i++) {}
        if (i > count) exit 0
      }
      exit 1
    }'
}

# Waits until the rows given follow one another in the pane, exactly.
expect_rows() {
  local what=$1
  shift
  wait_for "$what: the pane does not show these rows one after another:$(printf '\n  |%s' "$@")" \
    rows_follow "$@"
}

# True when row 25 of the pane matches the grep pattern.
marker_matches() { pane_rows | sed -n 25p | grep -qE -- "$1"; }

# Waits until row 25 of the pane matches the grep pattern.
expect_marker() {
  local what=$1 pattern=$2
  wait_for "$what: row 25 does not match '$pattern'" marker_matches "$pattern"
}

# True when no row of the pane matches the grep pattern.
no_row_matches() { ! pane_rows | grep -qE -- "$1"; }

# Waits until no row of the pane matches `pattern` (the program may still be
# painting when the check starts).
expect_no_row() {
  local what=$1 pattern=$2
  wait_for "$what: a row matches '$pattern'" no_row_matches "$pattern"
}

# Runs `command` from the pane's shell after clearing it; the shell then
# prints the exit status as rc=N.
start_program() {
  local command=${1:-\"$binary\"}
  keys "clear; $command; echo rc=\$?" Enter
  expect_rows "title screen" "$(printf '%26s' '')PRESS ENTER TO CONTINUE"
}

# The title screen, then `typed` at the base-name prompt, which must show
# it as `shown`.
open_ledger() {
  local typed=$1 shown=${2:-$1}
  keys Enter
  expect_rows "base name prompt" "WHAT IS FILE NUMBER?"
  keys "$typed"
  expect_rows "$typed typed" "WHAT IS FILE NUMBER? $shown"
  keys Enter
  expect_rows "date prompt" "ENTER TODAY'S DATE"
  keys 01/01/83 Enter
  expect_rows "menu" "            10 TO EXIT" "?"
}

menu_tail=("             9 FOR INCOME STATEMENT AND BALANCE SHEET" "            10 TO EXIT")

enter_demo_folder
demo_journal_size=$(stat -c %s DEMO)
start_shell "$folder" tmux-256color

# 1. Caps Lock: DEMO typed in capitals or in small letters opens DEMO (no
#    new ledger appears), and choice 10 leaves the last screen, the empty
#    line of the way out and then the shell's prompt.
for typed in DEMO demo; do
  start_program
  open_ledger "$typed" DEMO
  keys 10 Enter
  expect_rows "$typed: choice 10 leaves the screen" "${menu_tail[@]}" "? 10" "" "rc=0" '$'
done
[[ $(ls) == $'DEMO\nDEMO.history.txt\nDEMOA\nDEMON\nstty.before' ]] || fail "a ledger other than DEMO was opened: $(ls | tr '\n' ' ')"
expect_terminal_restored "choice 10"

# 2. A transaction confirmed with Y typed in capitals is saved; then F12
#    lets a lower-case letter through and F12 again turns it back.
start_program
open_ledger DEMO
keys 1 Enter
expect_rows "journal entry" "ENTER TRANSACTION DATE (EXIT=E)"
keys 04/01/83 Enter Seeds Enter 10 Enter 1 Enter 40 Enter
expect_rows "confirmation" "IS ALL OF THE ABOVE CORRECT (Y OR N)?" "?"
keys Y Enter
expect_rows "the next transaction" "ENTER TRANSACTION DATE (EXIT=E)"
[[ $(stat -c %s DEMO) == $((demo_journal_size + 128)) ]] || fail "Y: the transaction was not saved"
[[ $(tail -c 128 DEMO | head -c 13) == "04/01/83SEEDS" ]] || fail "Y: the saved record is not upper case"
keys F12 x
expect_rows "F12: lower case" "$(printf 'ENTER TRANSACTION DATE (EXIT=E)%6s' '')x"
keys BSpace F12 e
expect_rows "F12 again: upper case" "$(printf 'ENTER TRANSACTION DATE (EXIT=E)%6s' '')E"
keys Enter
expect_rows "back at the menu" "            10 TO EXIT" "?"

# 3. PgUp during the general journal pages back to transaction 1, with the
#    marker on row 25; the next key brings the live screen back.
keys 2 Enter n Enter
expect_rows "the listing's end" "PRESS ENTER TO CONTINUE"
keys S-PPage
expect_marker "Shift-PgUp" '^ HISTORY: ROWS [0-9]+ TO [0-9]+ OF [0-9]+\.  PGUP/PGDN PAGE, ANY OTHER KEY RETURNS$'
keys PPage PPage
expect_rows "PgUp" "  1    01/03/83 OWNER'S INVESTMENT    20000.00     1        30"
expect_marker "PgUp" '^ HISTORY: ROWS 1 TO 24 OF '
keys S-NPage
expect_marker "Shift-PgDn" '^ HISTORY: ROWS 25 TO 48 OF '
expect_no_row "Shift-PgDn" "^  1    01/03/83 OWNER'S"
keys Right
last_transaction=" 63    04/01/83 SEEDS                    10.00     1        40"
expect_rows "the live screen" "$last_transaction" "PRESS ENTER TO CONTINUE"
expect_no_row "the live screen" "^ HISTORY:"

# 4. Ctrl-C at that prompt: the listing stays, then "*Break*" and the prompt.
keys C-c
expect_rows "Ctrl-C" "$last_transaction" "PRESS ENTER TO CONTINUE" "*Break*" "rc=130" '$'
expect_terminal_restored "Ctrl-C"

# 5. A fatal "Overflow" in a report: the report's rows, an empty line, the
#    message, an empty line, the prompt.
journal_record 01/02/83 HUGE 9D999 10 20 >OVER
account_record 10 CASH A >OVERA
start_program
open_ledger OVER
keys 5 Enter n Enter
expect_rows "Overflow: the end" "rc=1" '$'
overflow_row=$(pane_rows | grep -E '^Overflow at address [0-9A-F]{4}:[0-9A-F]{4}$')
expect_rows "Overflow" "ACCT       NAME                     DEBIT       CREDIT  DEBIT - CREDIT" "" \
  "${overflow_row:-Overflow at address}" "" "rc=1" '$'
expect_terminal_restored "Overflow"

# 5b. A spool that cannot be opened (a folder by its name): the screen shows
#     the message alone; below it, once the terminal is restored, the line
#     on standard error names the spool and the reason.
mkdir LPT1.PRN
start_program
open_ledger OVER
keys 7 Enter Y Enter
expect_rows "no spool: the end" "rc=1" '$'
spool_row=$(pane_rows | grep -E '^Device Unavailable at address [0-9A-F]{4}:[0-9A-F]{4}$')
expect_rows "no spool" "${spool_row:-Device Unavailable at address}" "" \
  "brambledge: ${spool_row:-Device Unavailable} (LPT1.PRN: Is a directory)" "rc=1" '$'
expect_terminal_restored "no spool"
rmdir LPT1.PRN

# 6. A terminal that cannot show the screen is refused in one line.
for type in dumb no-such-terminal; do
  keys "clear; TERM=$type \"$binary\" 2>refusal; echo rc=\$?; wc -l <refusal" Enter
  expect_rows "TERM=$type" "rc=1" "1"
done
expect_terminal_restored "a refused terminal"

# 7. Memory that runs out under the program (an address-space limit just
#    above what the title screen needs, and a journal too large to read
#    within it) throws std::bad_alloc deep in the ledger opening: the
#    terminal is left sane and the way out is shown. A sanitizer build
#    cannot run under such a limit at all.
if { (ulimit -v 500000 && exec "$binary" --version) >/dev/null 2>&1; } 2>/dev/null; then
  truncate -s 64M BIG
  start_program
  pid=$(pgrep -P "$(tmux -L "$socket" display-message -p -t test '#{pane_pid}')" | head -1)
  size_kb=$(awk '/^VmSize:/ { print $2 }' "/proc/$pid/status")
  keys C-c
  expect_rows "measured" "rc=130"
  start_program "(ulimit -v $((size_kb + 2048)); exec \"$binary\")"
  keys Enter BIG Enter 01/01/83 Enter
  expect_rows "out of memory" "rc=1" '$'
  pane_rows | grep -qE '^Out of memory at address [0-9A-F]{4}:[0-9A-F]{4}$' ||
    fail "out of memory: no message"
  expect_terminal_restored "out of memory"
else
  echo "skipped: the binary cannot run under an address-space limit (a sanitizer build)"
fi

if ((failures > 0)); then
  echo "$failures screen check(s) failed" >&2
  exit 1
fi
echo "all screen checks passed"
