#!/usr/bin/env bash
# The main window at first start, on a virtual 1366 x 768 screen (Xvfb), both tabs saved as
# pictures for the README: scripts/screenshot.sh [OUT-PREFIX] makes OUT-PREFIX-1.png and
# OUT-PREFIX-2.png (default docs/main-window). Extra environment (QT_SCALE_FACTOR=1.5,
# QT_FONT_DPI=120) is passed on to the program. Needs Xvfb, imagemagick's import and xdotool.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-docs/main-window}")"
for tool in Xvfb import xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb imagemagick xdotool)" >&2; exit 1; }
done
cmake --build build --target zorvik >/dev/null
folder="$(mktemp -d)"
cp build/bin/zorvik "$folder/"  # a fresh program folder: a first start
n=90
while [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
sleep 1
DISPLAY=":$n" QT_QPA_PLATFORM=xcb "$folder/zorvik" >/dev/null 2>&1 &
app=$!
sleep 4  # the window shows, the clock ticks once
export DISPLAY=":$n"
# Without a window manager the window keeps its documented client size, 1018 x 672.
import -window root -crop 1018x700+0+0 +repage "$out-1.png"
# The second tab, by a click on its title (there is no window manager to give the focus).
xdotool mousemove 240 31 click 1
sleep 1
import -window root -crop 1018x700+0+0 +repage "$out-2.png"
echo "$out-1.png $out-2.png"
