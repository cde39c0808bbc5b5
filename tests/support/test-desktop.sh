#!/usr/bin/env bash
# Runs one test on a desktop of its own, so that tests run side by side and none sees, presses or covers
# another's windows: Xvfb (1280x800 unless told, as scripts/headless-session.sh), jwm as window manager
# with its tray at the bottom, a private HOME, and a private session bus that offers no service of the
# machine's: it holds what the test starts on it and what the test asks for here, nothing started on demand.
#   --notifications  a notification daemon (dunst) on the bus
#   --keyring        an unlocked secret service (gnome-keyring) on the bus
#   --screen=WxH     a screen of that size (a smaller one users have: 1024x600, 800x600)
#   --wm=openbox     openbox (the window manager of LXQt and LXDE) with a tray of its own (trayer) at the
#                    bottom instead of jwm
#   --tray=later     (with openbox) no tray yet: the test starts it when it wants, as a panel that comes up
#                    after the programs of a login, with the command in $VELMORA_TEST_TRAY
# Usage: test-desktop.sh DESKTOP_READY [--notifications] [--keyring] [--screen=WxH] [--wm=jwm|openbox] [--tray=later] -- COMMAND [ARGS...]
# DESKTOP_READY is the velmora_desktop_ready program (waits for the window manager, its tray and the work area
# beside the tray).
# Everything started here, with whatever the test leaves behind, ends with the test: also when it crashes,
# and when the test runner ends this script at the time limit (it ends the whole tree under it).
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  WORK=$(mktemp -d /tmp/velmora-desktop.XXXXXX)
  # The desktop and the test run in a process group of their own, ended as a whole once this script ends,
  # however it ends (killed, it runs no trap): by a janitor outside the tree, which waits for the end of
  # the pipe this script holds open.
  setsid "$BASH" "$0" --inside "$WORK" "$@" &
  GROUP=$!
  mkfifo "$WORK/alive"
  ( setsid "$BASH" -c 'read -r _ <"$1"; kill -KILL -- "-$2" 2>/dev/null; rm -rf "$3"' janitor \
      "$WORK/alive" "$GROUP" "$WORK" </dev/null >/dev/null 2>&1 & )
  exec 9>"$WORK/alive"
  trap 'exit 143' TERM INT HUP
  rc=0
  wait "$GROUP" || rc=$?
  exit "$rc"
fi

WORK=$2 READY=$3
shift 3
notifications=false keyring=false screen=1280x800 wm=jwm tray=now
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
    --notifications) notifications=true ;;
    --keyring) keyring=true ;;
    --screen=[0-9]*x[0-9]*) screen=${1#--screen=} ;;
    --wm=jwm|--wm=openbox) wm=${1#--wm=} ;;
    --tray=later) tray=later ;;
    *) echo "test-desktop: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "usage: test-desktop.sh DESKTOP_READY [--notifications] [--keyring] [--screen=WxH] [--wm=jwm|openbox] [--tray=later] -- COMMAND [ARGS...]" >&2; exit 2; }
[ "$tray" = now ] || [ "$wm" = openbox ] || { echo "test-desktop: --tray=later needs --wm=openbox (jwm is its own tray)" >&2; exit 2; }

source "$(dirname "$0")/test-home.sh"
private_home "$WORK"
# Each part of the desktop gets as long to be ready as any peer of a test (tests/peers/peer-ready.json).
READY_SECONDS=$(sed -n 's/.*"secondsToBeReady": *\([0-9][0-9]*\).*/\1/p' "$(dirname "$0")/../peers/peer-ready.json")

DAEMONS=()
end_daemons() {
  [ ${#DAEMONS[@]} -gt 0 ] || return 0
  kill -TERM "${DAEMONS[@]}" 2>/dev/null || true
  wait "${DAEMONS[@]}" 2>/dev/null || true
}
trap end_daemons EXIT
fail() { echo "test-desktop: $1" >&2; [ -z "${2:-}" ] || cat "$2" >&2; exit 1; }

# Each server names where it is once it takes clients: read through a pipe, so no waiting by the clock.
mkfifo "$WORK/display" "$WORK/bus"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
DAEMONS+=($!)
read -r -t "$READY_SECONDS" number <"$WORK/display" || true
[ -n "${number:-}" ] || fail "Xvfb did not start" "$WORK/xvfb.log"
export DISPLAY=:$number

# The bus starts nothing on demand (see the configuration).
dbus-daemon --nofork --config-file="$(dirname "$0")/session-bus.conf" --address="unix:dir=$XDG_RUNTIME_DIR" \
  --print-address=3 3>"$WORK/bus" 2>"$WORK/bus.log" &
DAEMONS+=($!)
read -r -t "$READY_SECONDS" address <"$WORK/bus" || true
[ -n "${address:-}" ] || fail "the session bus did not start" "$WORK/bus.log"
export DBUS_SESSION_BUS_ADDRESS=$address

if [ "$wm" = jwm ]; then
  # Focus follows clicks, as on the common desktops: with jwm's own sloppy focus the window that the pointer
  # ends up over after a menu closes could take the keys from a window the program has just opened. A click
  # on the bare desktop opens nothing, as there: jwm's own desktop menu would take the next click to close it.
  cat >"$HOME/.jwmrc" <<'JWMRC'
<?xml version="1.0"?>
<JWM>
  <Include>/etc/jwm/system.jwmrc</Include>
  <FocusModel>click</FocusModel>
  <RootMenu onroot="12"></RootMenu>
</JWM>
JWMRC
  jwm >"$WORK/jwm.log" 2>&1 &
  DAEMONS+=($!)
else
  # Its own settings (click to focus, four workspaces); the tray takes a strip of the screen as a panel does,
  # and shows on every workspace as one does.
  mkdir -p "$HOME/.config/openbox"
  sed 's|^<applications>$|&<application class="trayer"><desktop>all</desktop></application>|' \
    /etc/xdg/openbox/rc.xml >"$HOME/.config/openbox/rc.xml"
  # openbox starts the tray itself once it has started: a tray window mapped while openbox still starts
  # (after it names itself the window manager) can be left unmanaged, and then takes no strip of the work
  # area. The tray writes to openbox's log.
  TRAY="trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true --SetPartialStrut true"
  if [ "$tray" = now ]; then
    openbox --startup "$TRAY" >"$WORK/openbox.log" 2>&1 &
  else
    export VELMORA_TEST_TRAY=$TRAY
    openbox >"$WORK/openbox.log" 2>&1 &
  fi
  DAEMONS+=($!)
fi
if [ "$tray" = now ]; then
  "$READY" "$READY_SECONDS" || fail "$wm did not start" "$WORK/$wm.log"
else
  "$READY" "$READY_SECONDS" window-manager || fail "$wm did not start" "$WORK/$wm.log"
fi

if $notifications; then
  dunst >"$WORK/dunst.log" 2>&1 &
  DAEMONS+=($!)
  gdbus wait --session --timeout "$READY_SECONDS" org.freedesktop.Notifications || fail "dunst did not start" "$WORK/dunst.log"
fi
if $keyring; then
  printf velmora-test-keyring | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >/dev/null 2>"$WORK/keyring.log" &
  DAEMONS+=($!)
  gdbus wait --session --timeout "$READY_SECONDS" org.freedesktop.secrets || fail "gnome-keyring did not start" "$WORK/keyring.log"
fi

rc=0
"$@" || rc=$?
exit "$rc"
