#!/usr/bin/env bash
# A HOME of the test's own, with its XDG folders: no test reads or writes the settings, logs or caches of
# whoever runs it, nor those of a test beside it.
# Sourced (test-desktop.sh): private_home WORK makes them under the folder WORK and leaves the session's bus.
# Run: test-home.sh COMMAND [ARGS...] runs a test that has no desktop under a HOME of its own, with no display
# and no session bus, and takes that HOME away after it.
private_home() {
  export HOME=$1/home XDG_RUNTIME_DIR=$1/run
  export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
  mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  install -d -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY GNOME_KEYRING_CONTROL DBUS_SESSION_BUS_ADDRESS
}
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

set -euo pipefail
[ $# -gt 0 ] || { echo "usage: test-home.sh COMMAND [ARGS...]" >&2; exit 2; }
WORK=$(mktemp -d -t velmora-home.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
trap 'exit 143' TERM INT HUP
private_home "$WORK"
unset DISPLAY
rc=0
"$@" || rc=$?
exit "$rc"
