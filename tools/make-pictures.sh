#!/usr/bin/env bash
# Makes every picture of the README from the current build, so that none
# shows an older state of the panel:
#
#   bash tools/make-pictures.sh [BUILD [OUT]]
#
# BUILD is a build tree with save-panel and the window (default: build),
# OUT the directory the pictures go to (default: docs/ of the tree). The
# tests run it into a directory of their own, so that a picture whose
# command no longer runs fails a test. The dump's picture needs Chromium
# ($ZUL_CHROMIUM, else chromium on PATH); without it the dump is still made
# and the script says which picture it left out, with exit code 3.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
out="${2:-$root/docs}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
panel="$build/host/save-panel"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The pictures show the built-in sample as a first run sees it: no stored
# filter, widths or options of whoever runs this.
export ZUL_SETTINGS_DIR="$work/settings"
unset ZUL_SAVE_OPTIONS PED_TRACE PED_TRACE_1 PED_TRACE_2 KWB_RTX_OUT RTXNAME

# The window: an assembly and a part selected.
printf 'click 4\nctrl-click 13\n' |
  "$panel" --quiet --gui --screenshot "$out/save-panel-window.png" --script -
# The frame's contextual menu over the second of them, as a right click opens it.
printf 'click 4\nctrl-click 13\nmenu 13 Name\n' |
  "$panel" --quiet --gui --screenshot "$out/save-panel-menu.png" --script - >/dev/null
# The tiles of the immersive panel, one of them selected.
printf 'click 2\n' |
  "$panel" --quiet --gui --tiles --screenshot "$out/save-panel-tiles.png" --script -

# The list dump, sorted by name, as a browser shows it.
mkdir -p "$work/dumps"
printf 'env PED_TRACE 1\nsort Name asc\ndump\n' |
  KWB_RTX_OUT="$work/dumps" "$panel" --quiet --script - >/dev/null
test -s "$work/dumps/_WED_1.htm"
chromium="${ZUL_CHROMIUM:-$(command -v chromium || true)}"
if [ -z "$chromium" ]; then
  echo "make-pictures: list-dump.png left out: no Chromium (set ZUL_CHROMIUM)" >&2
  exit 3
fi
sandbox=()
[ "$(id -u)" = 0 ] && sandbox=(--no-sandbox)
timeout 60 "$chromium" --headless --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" "${sandbox[@]}" --window-size=1600,700 \
  --screenshot="$out/list-dump.png" "file://$work/dumps/_WED_1.htm" >/dev/null 2>&1
test -s "$out/list-dump.png"
echo "pictures made in $out"
