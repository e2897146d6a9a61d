#!/usr/bin/env bash
# Installs the Debian packages Зорвик needs to build, run and test. Does nothing when all are present.
# Usage: install-deps.sh [wine]
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  libgl-dev
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libzip-dev libfreexl-dev
  fonts-dejavu-core
  clang clang-format libclang-rt-14-dev
  python3-dbfread python3-openpyxl poppler-utils
  xvfb xauth
  lintian appstream
)

# "wine": also Wine (64-bit only) and the MinGW-w64 cross compiler, for scripts/wine-test.sh.
if [ "${1:-}" = wine ]; then
  PACKAGES+=(wine wine64 g++-mingw-w64-x86-64-win32)
fi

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
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Устанавливаются пакеты: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
