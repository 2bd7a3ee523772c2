#!/bin/bash
# Runs one command on a desktop of its own: a private Xvfb, the given window
# manager and the test tray host. The end-to-end roads use it to run a second
# time under a window manager other than the one of the main test run.
#   desktop-session.sh WM FAKETRAY COMMAND [ARGS...]
# WM is a window manager command such as "metacity" or "xfwm4".
# DESKTOP_SCREEN sets the screen (default 1280x1024x24); FAKETRAY_DOCK makes
# the tray host a task bar (see tests/support/faketray.c).
set -euo pipefail
WM=$1 TRAY=$2
shift 2
RUN=$(mktemp -d "${TMPDIR:-/tmp}/ambertide-desktop.XXXXXX")
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$RUN"
}
trap cleanup EXIT

exec 3> "$RUN/displayfd"
Xvfb -displayfd 3 -screen 0 "${DESKTOP_SCREEN:-1280x1024x24}" -nolisten tcp -noreset >"$RUN/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do [ -s "$RUN/displayfd" ] && break; sleep 0.05; done
exec 3>&-
export DISPLAY=":$(head -1 "$RUN/displayfd")"
unset XAUTHORITY

source "$(dirname "$0")/wm.sh"
start_wm "$WM" "$RUN/wm.log"
PIDS+=("$WM_PID")

"$TRAY" >"$RUN/tray.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do grep -q ready "$RUN/tray.log" 2>/dev/null && break; sleep 0.05; done

echo "desktop-session: $WM on $DISPLAY"
"$@"
