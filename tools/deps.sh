#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
# Qt 6 (widgets and SVG) builds the window of save-panel and its tests.
# "deps.sh fuzz" adds clang and its runtimes, which the fuzz targets need;
# "deps.sh browser" adds Chromium, in which the tests read the list dump.
# The browser is a wish, not a need: when it cannot be installed the tests
# that use it say they are skipped, and nothing else is held up.
set -euo pipefail
packages=(cmake make g++ libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  qt6-base-dev qt6-svg-dev)
wished=()
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
if [ "${1:-}" = browser ] && [ -z "${ZUL_CHROMIUM:-}" ] && ! command -v chromium >/dev/null; then
  wished+=(chromium)
fi
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
updated=""
install() {
  local missing=()
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing ${missing[*]}"
  if [ -z "$updated" ]; then
    $sudo apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}
install "${packages[@]}"
if [ ${#wished[@]} -gt 0 ] && ! install "${wished[@]}"; then
  echo "deps.sh: ${wished[*]} could not be installed; the tests that need it will be skipped" >&2
fi
