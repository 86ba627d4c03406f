# What the real-terminal checks share: the binary from the first argument, a
# tmux server of their own with a work folder, failure counting, and the
# keys and pane of the session "test". Sourced by each check script after
# `set -u`; the caller names the server with `socket_name`.

if [[ $# -ne 1 || ! -x $1 ]]; then
  echo "usage: $0 path/to/brambledge" >&2
  exit 1
fi
binary=$(realpath "$1")
if ! command -v tmux >/dev/null; then
  echo "FAIL: tmux is not installed; the terminal tests need it (apt-get install tmux)" >&2
  exit 1
fi

work=$(mktemp -d)
failures=0
patience_seconds=30  # a wait, not a timing check: generous for a loaded machine

# Each tmux server gets a socket of its own: a new server on the socket of
# one just killed can find it still shutting down and exit at once.
sockets=()
use_socket() {
  socket="$socket_name-$1-$$"
  sockets+=("$socket")
}
use_socket main

cleanup() {
  local each
  for each in "${sockets[@]}"; do tmux -L "$each" kill-server 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

keys() { tmux -L "$socket" send-keys -t test "$@"; }
pane() { tmux -L "$socket" capture-pane -p -t test; }
