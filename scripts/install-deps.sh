#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need.
# Only missing packages are installed; runs apt-get as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build clang libclang-rt-14-dev pkg-config
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev libglm-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libcpp-httplib-dev libssl-dev openssl
  libstb-dev libcli11-dev libimgui-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgl1-mesa-dri libegl-mesa0
  locales-all
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo is available." >&2
  echo "install-deps: install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q || true
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
