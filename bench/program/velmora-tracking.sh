#!/usr/bin/env bash
# Starts the built program as a user who has been through onboarding: it tracks at once and keeps its
# window closed. The settings are seeded only when the session has none yet.
#   velmora-tracking.sh PROGRAM [ARGS...]
set -euo pipefail
conf="${XDG_CONFIG_HOME:-$HOME/.config}/Velmora/Velmora.conf"
mkdir -p "$(dirname "$conf")"
[ -e "$conf" ] || printf '[General]\nHAVE_TRIGGERD_ONBOARD_FLOW=true\n' > "$conf"
exec "$@"
