#!/usr/bin/env bash
# Runs a command inside a private, throwaway desktop session: Xvfb, jwm (window manager and tray),
# a private D-Bus session bus with dunst and an unlocked gnome-keyring, and a private HOME.
# Usage: scripts/headless-session.sh COMMAND [ARGS...]
set -euo pipefail

WORK=$(mktemp -d /tmp/velmora-session.XXXXXX)
export HOME=$WORK/home
export XDG_RUNTIME_DIR=$WORK/run
export XDG_CACHE_HOME=$HOME/.cache XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME" "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
install -d -m 700 "$XDG_RUNTIME_DIR"
export QTWEBENGINE_DISABLE_SANDBOX=1   # we run as root in CI; Chromium refuses to start otherwise
unset DBUS_SESSION_BUS_ADDRESS         # never let Qt or libdbus autolaunch a bus through X11
unset WAYLAND_DISPLAY

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
cleanup() { kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT
for _ in $(seq 200); do [ -s "$WORK/display" ] && break; sleep 0.05; done
[ -s "$WORK/display" ] || { echo "headless-session: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$WORK/display")

dbus-run-session -- bash -euo pipefail -c '
  jwm >"$HOME/jwm.log" 2>&1 & WM=$!
  dunst >"$HOME/dunst.log" 2>&1 & NOTIFY=$!
  eval "$(printf velmora-test-keyring | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)" || true
  export GNOME_KEYRING_CONTROL || true
  for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.05; done
  rc=0
  "$@" || rc=$?
  kill $WM $NOTIFY 2>/dev/null || true
  exit $rc
' velmora-session "$@"
