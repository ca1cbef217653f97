#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-common
  # The server the tests start on a port of their own (its system service is left alone).
  firebird3.0-server
  # The toolbar icons, read from the PNG files of this theme.
  adwaita-icon-theme
  libcurl4-openssl-dev libpugixml-dev libxlsxwriter-dev libzip-dev libfreexl-dev
  libsodium-dev
  libssl-dev openssl # the tests' fake integrator: its TLS server and its test certificate authority
  # Caps Lock is switched on at start through XKB (Xlib).
  libx11-dev
  # Qt's own texts (file dialogs, context menus) in Turkish.
  qt6-translations-l10n
  # The stand-ins for the Windows fonts the windows and templates name
  # (platform/fonts.cpp), and the URW fonts that printing brings, whose dingbat
  # font fontconfig gives a name it does not know.
  fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
  poppler-utils alsa-utils
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # The keyboard lock test talks to a virtual X server; a window manager on it
  # frames the windows for a look at them as a shop's screen shows them.
  xvfb openbox
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
