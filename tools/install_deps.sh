#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need (run as root).
set -eu
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache mold
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev liblua5.1-0-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libfreetype-dev libstb-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libvorbis-dev libmpg123-dev libxmp-dev
  xvfb xauth x11-utils openbox fonts-dejavu-core locales
  # The stack of every thread of a program that crashes in a test (tools/crash_report.sh).
  gdb
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# A decimal-comma locale, so the tests can show that number parsing ignores the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "note: de_DE.UTF-8 locale not generated"
fi
