#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
# ZUL_SANITIZE=address,undefined builds and runs them under the sanitizers
# (in build-sanitize) instead; ZUL_CXX=clang++ builds with that compiler
# (in a directory of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh browser
dir=build-test
args=(-DCMAKE_BUILD_TYPE=Debug -DZUL_WERROR=ON -DZUL_BUILD_BENCH=ON)
if [ -n "${ZUL_SANITIZE:-}" ]; then
  dir=build-sanitize
  args+=(-DZUL_SANITIZE="$ZUL_SANITIZE")
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
if [ -n "${ZUL_CXX:-}" ]; then
  dir="$dir-$(basename "$ZUL_CXX")"
  args+=(-DCMAKE_CXX_COMPILER="$ZUL_CXX")
fi
cmake -S . -B "$dir" "${args[@]}" >/dev/null
cmake --build "$dir" -j"$(nproc)"
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)"
