#!/bin/bash
# Installs everything the application and its tests need on Debian 12.
set -euo pipefail
# Installing needs root: a user with sudo is asked for it here, root (a
# container, a fresh server without sudo) runs the script as it is.
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    exec sudo -- bash "$0" "$@"
  fi
  echo "install-deps.sh: needs root; run it as root or install sudo" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Another apt may be running (a fresh desktop runs unattended upgrades): wait
# for it, up to ten minutes. apt-get install waits for the dpkg lock by
# itself; apt-get update does not wait for the package lists' lock, so it is
# tried again while that lock is held.
LOCK_WAIT=600
for waited in $(seq 0 5 "$LOCK_WAIT"); do
  if out=$(apt-get update -qq 2>&1); then
    break
  fi
  if ! grep -q "Could not get lock" <<<"$out" || [ "$waited" -ge "$LOCK_WAIT" ]; then
    echo "$out" >&2
    exit 1
  fi
  [ "$waited" -eq 0 ] && echo "install-deps.sh: another apt is running; waiting for it to finish" >&2
  sleep 5
done
apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout="$LOCK_WAIT" \
  cmake ninja-build g++ pkg-config \
  qtbase5-dev libqt5websockets5-dev qtmultimedia5-dev libqt5multimedia5-plugins libqt5webkit5-dev \
  libqt5svg5-dev libqt5x11extras5-dev qttools5-dev qttools5-dev-tools \
  libhidapi-dev libxdo-dev libxtst-dev libx11-dev libxi-dev libudev-dev libpulse-dev libglib2.0-dev nlohmann-json3-dev libssl-dev \
  libbenchmark-dev \
  xvfb xauth x11-utils xdotool pulseaudio pulseaudio-utils fonts-noto-cjk \
  openbox xfwm4 x11-xkb-utils dbus dbus-x11 \
  fcitx5 fcitx5-chinese-addons fcitx5-frontend-qt5 ibus ibus-libpinyin \
  openssl espeak-ng sox python3 >/dev/null

# udev rule: lets the user at the seat open the voice mouse's HID interface.
# Containers and CI often have no udev; the rule is copied anyway and a
# missing or idle udevadm is not an error.
RULES_DIR=/etc/udev/rules.d
mkdir -p "$RULES_DIR"
install -m 0644 "$(dirname "$0")/../packaging/udev/70-ambertide.rules" "$RULES_DIR/70-ambertide.rules"
if command -v udevadm >/dev/null 2>&1; then
  udevadm control --reload >/dev/null 2>&1 && udevadm trigger --subsystem-match=hidraw >/dev/null 2>&1 || true
fi
