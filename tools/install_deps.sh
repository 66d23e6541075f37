#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need (run as root).
set -eu
packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev liblua5.1-0-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libfreetype-dev libstb-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  libvorbis-dev libmpg123-dev libxmp-dev
  xvfb xauth fonts-dejavu-core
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
