#!/usr/bin/env bash
# Builds the reference host and shows its save panel on the built-in sample
# save scope (arguments go to save-panel: a scope file, --tiles, --script).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZUL_BUILD_TESTS=OFF -DZUL_WERROR=OFF >/dev/null
cmake --build build -j"$(nproc)" --target save-panel >/dev/null
./build/host/save-panel "$@"
