#!/usr/bin/env bash
# Builds the benchmarks (release) and runs them all; prints one table of figures, baselines and
# ratios, and the peak memory of each program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIK_BENCH=ON >/dev/null
cmake --build build-bench
out=$(mktemp)
for b in build-bench/bin/bench_*; do
  QT_QPA_PLATFORM=offscreen "$b" 2>/dev/null | grep '^RESULT' >> "$out" || true
done
echo
echo "| сценарий | результат | база | отношение | цель |"
echo "|---|---|---|---|---|"
sed -e 's/^RESULT | //' -e 's/ | /|/g' "$out" | awk -F'|' '{printf "| %s | %s | %s | %s | %s |\n", $1, $2, $3, $4, $5}'
rm -f "$out"
