#!/usr/bin/env bash
# Includes run downwards only: the platform includes nothing of ours, the
# save-scope contract only the platform, the save services those two, the
# view those three; the frame, the commands and the selection may use every
# module folder; the window library the module and the platform, never the
# reference host; the host anything but the tests, the benchmarks and the
# fuzz targets.
#
# Every quoted #include is mapped by its file name to the folder that holds
# the header (headers are named after their class, so a name is unique); an
# include of a header that is not ours is left alone. Prints each include
# that runs the wrong way as FILE:LINE: FOLDER may not include HEADER (FOLDER)
# and fails if there is any, or if a header name is found in two places.
#
# Usage: check-includes.sh [ROOT]   (ROOT defaults to the checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

module="platform savescope saveservices view frame commands selection"
declare -A allowed=(
  [platform]="platform"
  [savescope]="platform savescope"
  [saveservices]="platform savescope saveservices"
  [view]="platform savescope saveservices view"
  [frame]="$module"
  [commands]="$module"
  [selection]="$module"
  [gui]="$module gui"
  [host]="$module gui host"
  [tests]="$module gui host tests bench"
  [bench]="$module gui host tests bench"
  [fuzz]="$module host tests fuzz"
)

folders=()
for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] && folders+=("$folder")
done
if [ ${#folders[@]} -eq 0 ]; then
  echo "check-includes: no source folder under $(pwd)"
  exit 1
fi

faults=0
declare -A home where
while IFS= read -r path; do
  name=${path##*/}
  if [ -n "${where[$name]:-}" ]; then
    echo "$path: header name also used by ${where[$name]}"
    faults=$((faults + 1))
    continue
  fi
  where[$name]=$path
  home[$name]=${path%%/*}
done < <(find "${folders[@]}" -type f -name '*.h' | LC_ALL=C sort)

pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ $pattern ]] || continue
  included=${BASH_REMATCH[1]}
  name=${included##*/}
  target=${home[$name]:-}
  [ -n "$target" ] || continue
  folder=${file%%/*}
  if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
    echo "$file:$line: $folder may not include $included ($target)"
    faults=$((faults + 1))
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "${folders[@]}" | LC_ALL=C sort)

if [ "$faults" -ne 0 ]; then
  echo "check-includes: $faults include(s) against the layering"
  exit 1
fi
echo "includes ok"
