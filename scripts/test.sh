#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers (and the
# program once optimised, warnings as errors) and runs every test: the unit
# tests, the layering check, the benchmark smoke runs, the bounded fuzz runs
# and, in the optimised build, the save explorer at every step.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

bash scripts/install-deps.sh

# Layout first: it takes seconds and names every file that differs.
bash scripts/check_format.sh

JOBS="$(nproc)"

# Unit tests, benchmarks and fuzz targets in one tree: clang with
# AddressSanitizer and UBSan, the fuzz targets with libFuzzer over the same
# libraries (one compile of each library serves both).
# A tree configured with another compiler (earlier versions used gcc here)
# is configured anew: CMake will not change the compiler of a tree.
if [ -f build/test/CMakeCache.txt ] &&
   ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' build/test/CMakeCache.txt; then
    rm -rf build/test/CMakeCache.txt build/test/CMakeFiles
fi
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DTD_SANITIZE=ON -DTD_WERROR=ON -DTD_BUILD_TESTS=ON -DTD_BUILD_BENCHMARKS=ON \
      -DTD_BUILD_FUZZERS=ON
cmake --build build/test -j "$JOBS"

# The program once more as the README's editor command builds it (gcc,
# optimised, no sanitizers), with warnings as errors: gcc and its optimiser
# warn of things the build above never sees. Only the program's target, in a folder of its own
# that later runs build on; and over the same objects the save explorer,
# which makes every step there in the time the sanitizer build makes a
# bounded choice of them (its CTest entries are the only ones of this tree).
cmake -S . -B build/optimised -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DTD_WERROR=ON -DTD_BUILD_TESTS=OFF -DTD_BUILD_BENCHMARKS=OFF -DTD_BUILD_EXPLORER=ON
cmake --build build/optimised -j "$JOBS" --target tdedit setfolder_explorer

# Data member names against each library's rule (needs the built tree's
# compile commands and dependency log).
JOBS="$JOBS" sh scripts/check_naming.sh build/test

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Every test carries its own timeout; --timeout covers any test added without one.
ctest --test-dir build/test --output-on-failure -j "$JOBS" --timeout 300
# The save explorer, every step, in the optimised build.
ctest --test-dir build/optimised --output-on-failure -j "$JOBS" --timeout 900
