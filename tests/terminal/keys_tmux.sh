#!/usr/bin/env bash
# Keys from a real terminal in every locale, and the terminal's own colours:
# a shell in a tmux pane of 80x25 runs the brambledge binary.
#
# 1. One table over the C, C.UTF-8 and ISO-8859-1 locales: a description
#    pasted in one burst (characters beyond ASCII, one the PC lacks, an OSC
#    string and a control sequence of 16 parameters inside it) and then
#    typed a key at a time is saved as code page 437 bytes, nothing lost
#    after the character without a form and nothing of the sequences kept.
# 2. NO_COLOR: a recorded run sends no colour, only the history marker's
#    reverse video; without it the recording holds the grey on black.
#
# Usage: keys_tmux.sh path/to/brambledge
# Exits 0 when every check passes, 1 otherwise (and when tmux is missing).
set -u

socket_name=brambledge-keys
# shellcheck source=tests/terminal/tmux_common.sh
source "$(dirname "$0")/tmux_common.sh"

# A Latin-1 locale of our own, so that the test needs none installed.
locales=$work/locales
mkdir -p "$locales"
localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >/dev/null 2>&1
if ! LOCPATH=$locales LC_ALL=en_US.ISO-8859-1 locale charmap 2>/dev/null | grep -qx ISO-8859-1; then
  echo "FAIL: no ISO-8859-1 locale could be made (localedef and the locales package)" >&2
  exit 1
fi

# True when some row of the pane holds `text`.
pane_has() { pane | grep -qF -- "$1"; }

# Writes `text` to the pane in one burst, as a paste does.
paste_burst() {
  tmux -L "$socket" set-buffer -b burst -- "$1"
  tmux -L "$socket" paste-buffer -b burst -d -t test
}

# Clears the pane, runs the binary with the environment given and prints
# its exit status as rc=N when it ends; waits for the menu of DEMO.
start_at_menu() {
  keys "clear; env $1 \"$binary\"; echo rc=\$?" Enter
  expect_row "$1: title screen" "$(printf '%26s' '')PRESS ENTER TO CONTINUE"
  keys Enter
  expect_row "$1: base name prompt" "WHAT IS FILE NUMBER?"
  keys DEMO Enter
  expect_row "$1: date prompt" "ENTER TODAY'S DATE"
  keys 01/01/83 Enter
  expect_row "$1: menu" "            10 TO EXIT"
}

enter_demo_folder
start_shell "$folder" tmux-256color

# 1. The locale table. Each row: the locale, how the saved description
#    shows on the screen in it, and the bytes beyond ASCII the program sends
#    for it (empty: none). The description is pasted C, é, an OSC string,
#    DEF, € (no PC form), a control sequence of 16 parameters, GH, £, and
#    then é and Z are typed one key at a time. The pane is a UTF-8 terminal,
#    which drops the ISO-8859-1 bytes é and £ that the program sends in that
#    locale, so there the recording shows them.
csi16=$'\e[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16~'
burst=$'Cé\e]0;TITLE\aDEF€'"${csi16}GH£"
# C, é, DEF, GH, £, é, Z as code page 437 bytes, then the field's blanks.
saved="43824445464748 9c825a$(printf ' 20%.0s' {1..10})"
saved=${saved// /}
rows=(
  "LC_ALL=C|C?DEFGH??Z|"
  "LANG=|C?DEFGH??Z|"
  "LC_ALL=C.UTF-8|CéDEFGH£éZ|"
  "LOCPATH=$locales LC_ALL=en_US.ISO-8859-1|CDEFGHZ|e9 a3"
)
for row in "${rows[@]}"; do
  IFS='|' read -r environment shown sent <<<"$row"
  journal_size=$(stat -c %s DEMO)
  recording=$work/recording-locale
  : >"$recording"
  tmux -L "$socket" pipe-pane -t test "cat >> '$recording'"
  start_at_menu "$environment"
  keys 1 Enter
  expect_row "$environment: journal entry" "ENTER TRANSACTION DATE (EXIT=E)"
  keys 04/01/83 Enter
  wait_for "$environment: description prompt" pane_has "ENTER TRANSACTION (E = EXIT )"
  paste_burst "$burst"
  keys é
  keys Z Enter 10 Enter 1 Enter 40 Enter
  expect_row "$environment: confirmation" "IS ALL OF THE ABOVE CORRECT (Y OR N)?"
  pane_has "TRANSACTION        $shown" || fail "$environment: the description does not show as $shown"
  keys Y Enter
  expect_row "$environment: the next transaction" "ENTER TRANSACTION DATE (EXIT=E)"
  keys E Enter
  expect_row "$environment: back at the menu" "            10 TO EXIT"
  keys 10 Enter
  expect_row "$environment: the end" "rc=0"
  [[ $(stat -c %s DEMO) == $((journal_size + 128)) ]] || fail "$environment: nothing was saved"
  description=$(tail -c 120 DEMO | head -c 20 | od -An -tx1 | tr -d ' \n')
  [[ $description == "$saved" ]] || fail "$environment: saved $description for the description"
  tmux -L "$socket" pipe-pane -t test
  for byte in $sent; do
    od -An -tx1 -v "$recording" | grep -qw "$byte" || fail "$environment: byte $byte was never sent"
  done
done
expect_terminal_restored "the locale table"

# 2. NO_COLOR. The pane's output is recorded while the program shows the
#    menu, the general journal and the history marker, then ends.
# The SGR sequences of a recording that set a colour, one a line.
colour_sequences() {
  grep -aoE $'\e\\[[0-9;:]*m' "$1" | tr -d '\033[m' | tr ':' ';' |
    awk -F';' '{ for (i = 1; i <= NF; i++) if ($i ~ /^(3[0-9]|4[0-9]|9[0-7]|10[0-7])$/) { print; next } }'
}
# True when an SGR sequence of the recording turns reverse video (7) on.
sends_reverse() { grep -aqE $'\e\\[([0-9;]*;)?7(;[0-9;]*)?m' "$1"; }

for setting in "NO_COLOR=1" "NO_COLOR="; do
  recording=$work/recording-${setting#NO_COLOR=}
  : >"$recording"
  tmux -L "$socket" pipe-pane -t test "cat >> '$recording'"
  start_at_menu "$setting"
  keys 2 Enter n Enter
  expect_row "$setting: the listing's end" "PRESS ENTER TO CONTINUE"
  keys PPage
  expect_row "$setting: the marker" "^ HISTORY: ROWS .*" -E
  keys Right Enter
  expect_row "$setting: back at the menu" "            10 TO EXIT"
  keys 10 Enter
  expect_row "$setting: the end" "rc=0"
  tmux -L "$socket" pipe-pane -t test
  if [[ $setting == "NO_COLOR=1" ]]; then
    colours=$(colour_sequences "$recording")
    [[ -z $colours ]] || fail "NO_COLOR: colours were sent: $(head -3 <<<"$colours" | tr '\n' ' ')"
    sends_reverse "$recording" || fail "NO_COLOR: the history marker lost its reverse video"
  else
    [[ -n $(colour_sequences "$recording") ]] ||
      fail "NO_COLOR empty: no colour in the recording (the check would see none either way)"
  fi
done
expect_terminal_restored "NO_COLOR"

if ((failures > 0)); then
  echo "$failures key check(s) failed" >&2
  exit 1
fi
echo "all key checks passed"
