#!/usr/bin/env bash
# The README's pictures come from one script and that script runs on this
# build: each picture is made again here, and every picture the README shows
# or docs/ holds is one the script makes.
#   check-pictures.sh SOURCE_DIR BUILD_DIR WORK_DIR
set -uo pipefail
source_dir="$1" build_dir="$2" work="$3"
rm -rf "$work" && mkdir -p "$work"
fault=0
bash "$source_dir/tools/make-pictures.sh" "$build_dir" "$work" >"$work/log" 2>&1
status=$?
if [ "$status" != 0 ] && [ "$status" != 3 ]; then
  echo "tools/make-pictures.sh failed (exit $status):"; cat "$work/log"; exit 1
fi
made=$(grep -o '\$out/[A-Za-z0-9_.-]*\.png' "$source_dir/tools/make-pictures.sh" | sed 's|\$out/||' | sort -u)
for picture in $made; do
  if [ ! -s "$work/$picture" ] && ! { [ "$status" = 3 ] && grep -q "$picture left out" "$work/log"; }; then
    echo "$picture was not made"; fault=1
  fi
done
shown=$( (grep -o 'docs/[A-Za-z0-9_.-]*\.png' "$source_dir/README.md" | sed 's|docs/||';
          cd "$source_dir/docs" && ls -- *.png) | sort -u)
for picture in $shown; do
  if ! grep -qx "$picture" <<<"$made"; then
    echo "$picture is not made by tools/make-pictures.sh"; fault=1
  fi
  if [ ! -s "$source_dir/docs/$picture" ]; then
    echo "docs/$picture is missing"; fault=1
  fi
done
[ "$fault" = 0 ] || exit 1
if [ "$status" = 3 ]; then cat "$work/log"; echo "pictures skipped in part"; exit 3; fi
echo "pictures ok"
