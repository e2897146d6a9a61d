#!/usr/bin/env bash
# Builds the program and starts it from its folder (build/bin): baza.mdb, zelvo.ini, ZELVO/,
# ARCHIV/ and BACKUP/ live there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zorvik zorvik_help
exec build/bin/zorvik "$@"
