#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: packages already present are left alone.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev libgl-dev libgl1-mesa-dri libglx-mesa0
  libsdl2-dev libsdl2-mixer-dev
  libturbojpeg0-dev libgif-dev libpng-dev
  libwebp-dev libtiff-dev libheif-dev libjxl-dev libexif-dev
  libwmf-dev fonts-urw-base35 libemf2svg-dev qt6-svg-dev
  libx11-dev libxtst-dev libxinerama-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick sox xscreensaver
  xserver-xephyr sway grim qt6-wayland
  fonts-wine
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
