#!/usr/bin/env bash
# Builds the reference host and shows its save panel on the built-in sample
# save scope (arguments go to save-panel: a scope file, --tiles, --script).
# The build runs in the source tree; save-panel runs where the caller
# stands, so that the paths given are the caller's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
(
  cd "$root"
  bash tools/deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZUL_BUILD_TESTS=OFF -DZUL_WERROR=OFF >/dev/null
  cmake --build build -j"$(nproc)" --target save-panel >/dev/null
)
exec "$root/build/host/save-panel" "$@"
