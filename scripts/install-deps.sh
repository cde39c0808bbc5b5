#!/usr/bin/env bash
# Installs the Debian packages Velmora builds and tests with; only the missing ones, so it is cheap to rerun.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

PKGS=(
  # toolchain
  cmake ninja-build g++ pkg-config ccache clang libclang-rt-14-dev
  # libraries of the program
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-websockets-dev qt6-networkauth-dev qt6-webengine-dev
  qt6-svg-dev qt6-l10n-tools libqt6svg6 qtkeychain-qt6-dev libsecret-1-dev libsqlite3-dev sqlite3 libspdlog-dev
  nlohmann-json3-dev libssl-dev libexpat1-dev libhttp-parser-dev zlib1g-dev libicu-dev
  libxi-dev libxtst-dev libx11-dev libxcb1-dev libxcb-xkb-dev
  # the flags in the store title
  fonts-noto-color-emoji
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the headless desktop session the tests run in
  xvfb xauth x11-utils x11-xkb-utils xdotool dbus jwm openbox trayer dunst gnome-keyring libsecret-tools openssl
  # the check of the installed application-menu entry
  desktop-file-utils
  # gsettings and the GNOME schemas, for the do-not-disturb switch
  libglib2.0-bin gsettings-desktop-schemas
)

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
((${#missing[@]})) || exit 0

SUDO=()
[ "$(id -u)" -eq 0 ] || SUDO=(sudo)
echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
