#!/bin/bash
# Builds the project and runs the whole test suite inside a private X server
# (with a tray host) and a private PulseAudio daemon whose virtual source is
# named like the device microphone. Touches no running desktop session.
#   bash scripts/run-tests.sh [ctest arguments]
#   bash scripts/run-tests.sh --run build/bench/soak/bench_soak [takes]
set -euo pipefail
cd "$(dirname "$0")/.."
export LANG=C.UTF-8 LC_ALL=C.UTF-8
BUILD=${BUILD_DIR:-build}   # BUILD_DIR: another build directory (CI's sanitizer pass)

RUN=$(mktemp -d "${TMPDIR:-/tmp}/ambertide-tests.XXXXXX")
export XDG_RUNTIME_DIR=$RUN/xdg
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
# Everything the tests and the programs they start write stays below $RUN and
# goes with it: temporary folders, and a home and XDG folders of their own for
# the window managers, input methods, sound server and media cache (the
# user's own settings are never touched).
export TMPDIR=$RUN/tmp HOME=$RUN/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share \
  XDG_STATE_HOME=$HOME/.local/state
mkdir -p "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$RUN"
}
trap cleanup EXIT

# AMBERTIDE_CMAKE_ARGS: extra configure options (CI's sanitizer pass). The
# tests and benchmarks are built here, beside the application. A build
# directory configured before keeps its generator (CMake refuses another, and
# a plain `cmake -S . -B build` picks Makefiles); a new one uses Ninja.
GENERATOR=
if [ -f "$BUILD/CMakeCache.txt" ]; then
  GENERATOR=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$BUILD/CMakeCache.txt")
fi
# shellcheck disable=SC2086
cmake -S . -B "$BUILD" -G "${GENERATOR:-Ninja}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMBERTIDE_BUILD_TESTS=ON ${AMBERTIDE_CMAKE_ARGS:-} >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# X server: Xvfb picks a free display itself; -noreset keeps keymap and
# repeat settings between test clients.
exec 3> "$RUN/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$RUN/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do [ -s "$RUN/displayfd" ] && break; sleep 0.05; done
exec 3>&-
export DISPLAY=":$(head -1 "$RUN/displayfd")"
unset XAUTHORITY
xdpyinfo >/dev/null

# A real desktop: every X11 test runs under a window manager (focus, stacking
# and placement as users have them).
source scripts/wm.sh
start_wm openbox "$RUN/wm.log"
PIDS+=("$WM_PID")

# A private session bus (input methods talk to their clients over it). It
# starts no service on demand: a test starts what it needs, as it needs it.
cat > "$RUN/bus.conf" <<BUS
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$RUN</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
BUS
eval "$(dbus-daemon --config-file="$RUN/bus.conf" --fork --print-address=1 --print-pid=1 | {
  read -r addr; read -r pid; echo "export DBUS_SESSION_BUS_ADDRESS='$addr'; DBUS_PID=$pid"; })"
PIDS+=("$DBUS_PID")

# Audio: a pipe source named like the device's USB microphone.
export AMBERTIDE_TEST_MIC_FIFO=$RUN/mic.fifo PULSE_SERVER=unix:$RUN/pulse.sock
cat > "$RUN/ci.pa" <<PA
.fail
load-module module-native-protocol-unix auth-anonymous=1 socket=$RUN/pulse.sock
load-module module-null-sink sink_name=ci_out sink_properties=device.description=CI_Output
load-module module-pipe-source source_name=alsa_input.usb-Quorvex_Voice_Mouse-00.mono-fallback file=$AMBERTIDE_TEST_MIC_FIFO format=s16le rate=16000 channels=1 source_properties='device.description="Quorvex Voice Mouse"'
set-default-sink ci_out
PA
pulseaudio -n -F "$RUN/ci.pa" --daemonize=no --exit-idle-time=-1 --disallow-exit=false \
  --log-target=file:"$RUN/pulse.log" >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done

# Tray host, so that the tray icon really docks.
"$BUILD/tests/faketray" >"$RUN/tray.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 200); do grep -q ready "$RUN/tray.log" 2>/dev/null && break; sleep 0.05; done

export AMBERTIDE_TEST_TRAY=1
# --run CMD...: run one command (a benchmark) in this environment instead of the tests.
if [ "${1:-}" = "--run" ]; then
  shift
  "$@"
  exit $?
fi
cd "$BUILD"
ctest --output-on-failure -j"$(nproc)" "$@"
