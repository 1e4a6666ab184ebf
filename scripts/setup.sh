#!/usr/bin/env bash
# Installs the Debian packages Zintaro builds on, only those that are missing.
# Safe to run again and again. Uses apt-get as root, sudo otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libepoxy-dev libsdl2-mixer-dev libpng-dev libfreetype-dev
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libsqlite3-dev uuid-dev libcairo2-dev fonts-comfortaa fonts-dejavu-core
  libmp3lame-dev libcpp-httplib-dev libnotify-dev dbus
  libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libegl1 libgles2 libegl-dev libgles-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null || command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: cannot install packages (not root, no sudo). Please install: ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${SUDO[@]}" apt-get update -qq || ! "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: apt-get failed. Please install: ${missing[*]}" >&2
  exit 1
fi
echo "setup: done"
