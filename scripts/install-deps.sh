#!/bin/bash
# Installs everything the application and its tests need on Debian 12.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends \
  cmake ninja-build g++ pkg-config \
  qtbase5-dev libqt5websockets5-dev qtmultimedia5-dev libqt5multimedia5-plugins libqt5webkit5-dev \
  libqt5svg5-dev libqt5x11extras5-dev qttools5-dev qttools5-dev-tools \
  libhidapi-dev libxdo-dev libxtst-dev libx11-dev libxi-dev libudev-dev nlohmann-json3-dev \
  libbenchmark-dev \
  xvfb xauth x11-utils xdotool pulseaudio pulseaudio-utils fonts-noto-cjk \
  openssl espeak-ng sox python3 >/dev/null
