#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) in their own folder and runs the
# DBF one for FUZZ_SECONDS (default 60) on the seed files of fuzz/corpus, the import readers for
# FUZZ_IMPORT_SECONDS (30) and the .ods and .xls readers for FUZZ_BOOK_SECONDS (25) each. A crash
# fails the script and leaves the input that caused it in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVIK_FUZZ=ON -DZORVIK_BENCH=OFF >/dev/null
cmake --build "$BUILD" --target fuzz_dbf fuzz_import fuzz_ods fuzz_xls
mkdir -p "$BUILD/fuzz-corpus"
cd "$BUILD"
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
ASAN_OPTIONS=detect_leaks=1 \
  ./bin/fuzz_dbf -max_total_time="${FUZZ_SECONDS:-60}" -max_len=8192 -timeout=10 -print_final_stats=1 \
  fuzz-corpus ../fuzz/corpus

# The import readers (xlsx, text lists, DBF) get a shorter run of their own.
mkdir -p fuzz-import-corpus
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
ASAN_OPTIONS=detect_leaks=1 \
  ./bin/fuzz_import -max_total_time="${FUZZ_IMPORT_SECONDS:-30}" -max_len=65536 -timeout=10 -print_final_stats=1 \
  fuzz-import-corpus ../tests/fixtures/import

# The .ods and .xls readers on their own, seeded with the books LibreOffice made.
for book in ods xls; do
  mkdir -p "fuzz-$book-corpus"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=../fuzz/lsan.supp \
    ./bin/fuzz_$book -max_total_time="${FUZZ_BOOK_SECONDS:-25}" -max_len=65536 -timeout=10 -print_final_stats=1 \
    "fuzz-$book-corpus" ../tests/fixtures/books
done
