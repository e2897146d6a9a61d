#!/usr/bin/env bash
# Signs a formed list for real through Wine: builds the stand-in signing program with MinGW-w64 as
# sbersign.exe, makes one throwaway Wine prefix (64-bit, headless), writes the key file's registry
# value with Wine's own reg, and runs the Wine test of the signing window, which fails here when
# anything of this is missing. Needs the build of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s.%N)
bash scripts/install-deps.sh wine
test_program=build/bin/test_signing
[ -x "$test_program" ] || { echo "Сначала соберите тесты: bash scripts/test.sh"; exit 1; }

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
# No Mono or Gecko installers, and no window: the prefix is made without a display.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

x86_64-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -static -o "$work/sbersign.exe" tools/sbersign/main.cpp
built=$(date +%s.%N)
wineboot --init >/dev/null 2>&1
wine reg add 'HKLM\Software\Infocrypt\Sbersign50' /v dev_sys /t REG_SZ /d 'C:\bank keys\secret.key' /f >/dev/null
# The registry reaches system.reg when the server ends.
wineserver -w
prefixed=$(date +%s.%N)

ZORVIK_WINE_SBERSIGN="$work/sbersign.exe" ZORVIK_WINE_REQUIRED=1 QT_QPA_PLATFORM=offscreen \
  "$test_program" --gtest_filter='SigningThroughWine.*' --gtest_brief=1
done_=$(date +%s.%N)
awk -v a="$started" -v b="$built" -v c="$prefixed" -v d="$done_" 'BEGIN {
  printf "Wine test: %.1f s in all (packages and sbersign.exe %.1f s, prefix %.1f s, test %.1f s)\n", d - a, b - a, c - b, d - c }'
