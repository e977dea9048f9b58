#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
# Sourced by play.sh and test.sh; safe to run again.
set -euo pipefail

PRALO_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core
  libsoxr-dev libjpeg62-turbo-dev libfluidsynth-dev timgm6mb-soundfont
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libcairo2-dev libimagequant-dev libxcursor-dev
)
# What tools/deb.sh needs beyond the game's own: the build tools of debian/control.
PRALO_DEB_PACKAGES=(dpkg-dev debhelper libjpeg-dev pkgconf)
PRALO_TEST_PACKAGES=(
  sox
  libgtest-dev libgmock-dev xvfb xdotool x11-utils x11-xserver-utils imagemagick libxfixes-dev
  openbox mutter dbus-daemon weston i3-wm desktop-file-utils appstream dpkg-dev file ccache lintian man-db groff-base
)

pralo_install() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
