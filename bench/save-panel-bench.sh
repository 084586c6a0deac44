#!/usr/bin/env bash
# End to end: save-panel loads a big save scope, fills the list, sorts it by
# Name and prints it (to /dev/null), against the floor of reading the same
# file through a stream and parsing it with a SAX parser that only counts the
# events, in the same run.
#
#   bash bench/save-panel-bench.sh [N...]     (default: 100000 1000000)
#
# Builds Release in build-bench (BUILD_DIR to change it); the generated
# scopes are kept there and reused. Each program runs REPEAT times (default
# 3, the file then being in the page cache), the two programs in turn, so
# that a slow spell of a shared machine falls on both; the median run
# counts. BENCH_CORE=N runs every measured program on core N alone
# (taskset); BUILD_JOBS=N builds with N jobs (default: one per core).
# Prints, per size: wall time and peak RSS of both, the ratio, and the peak
# RSS per row; then the host's own benchmarks on the same file: the load
# beside the SAX floor, the table printed after a sort beside fill order,
# exclude and restore of everything beside the first fill, and what select
# all adds to the session.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-bench}
repeat=${REPEAT:-3}
pin=()
[ -z "${BENCH_CORE:-}" ] || pin=(taskset -c "$BENCH_CORE")
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)

if [ ! -x /usr/bin/time ]; then
  echo "installing GNU time" >&2
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get install -y time >/dev/null
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZUL_BUILD_BENCH=ON \
  -DZUL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"${BUILD_JOBS:-$(nproc)}" --target save-panel ZULJsonParseFloor ZULHostSelectAllBench \
  ZULHostLoadBench ZULHostPrintBench ZULHostExclusionBench ZULHostTilesBench \
  >/dev/null

panel=$build/host/save-panel
floor=$build/bench/ZULJsonParseFloor
script=$build/sort-by-name.txt
printf 'sort Name asc\n' >"$script"
# Stored column lists and widths are not this run's business.
settings=$(mktemp -d)
trap 'rm -rf "$settings"' EXIT
export ZUL_SETTINGS_DIR=$settings

# Runs "$@" once; sets RUN_SECONDS and RUN_KB (peak resident set).
measure() {
  local stats=$settings/time.txt start end
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f '%M' -o "$stats" "$@"
  end=$(date +%s%N)
  RUN_SECONDS=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
  RUN_KB=$(tail -n 1 "$stats")
}

# The run of median wall time among the lines "SECONDS KB" of file $1:
# sets MEDIAN_SECONDS and MEDIAN_KB (that run's peak RSS).
median() {
  local line
  line=$(sort -n "$1" | awk '{ lines[NR] = $0 } END { print lines[int((NR + 1) / 2)] }')
  MEDIAN_SECONDS=${line% *} MEDIAN_KB=${line#* }
}

printf '%-9s %-11s %9s %10s %9s %10s %7s %11s\n' rows file_MB panel_s panel_MB floor_s floor_MB ratio bytes/row
for n in "${sizes[@]}"; do
  scope=$build/scope-$n.json
  if [ ! -s "$scope" ]; then
    python3 "$root/tools/make-scope.py" "$n" "$scope.tmp"
    mv "$scope.tmp" "$scope"
  fi
  cat "$scope" >/dev/null # into the page cache for both programs alike

  : >"$settings/floor.txt"
  : >"$settings/panel.txt"
  for ((r = 0; r < repeat; ++r)); do
    measure env ZUL_BENCH_SCOPE="$scope" "$floor" >/dev/null 2>&1
    echo "$RUN_SECONDS $RUN_KB" >>"$settings/floor.txt"
    measure "$panel" --script "$script" "$scope" </dev/null >/dev/null
    echo "$RUN_SECONDS $RUN_KB" >>"$settings/panel.txt"
  done
  median "$settings/floor.txt"
  floor_s=$MEDIAN_SECONDS floor_kb=$MEDIAN_KB
  median "$settings/panel.txt"
  panel_s=$MEDIAN_SECONDS panel_kb=$MEDIAN_KB

  awk -v n="$n" -v size="$(stat -L -c %s "$scope")" -v ps="$panel_s" -v pk="$panel_kb" \
    -v fs="$floor_s" -v fk="$floor_kb" 'BEGIN {
      printf "%-9d %-11.1f %9.3f %10.1f %9.3f %10.1f %7.2f %11.1f\n",
        n, size / 1e6, ps, pk / 1024, fs, fk / 1024, ps / fs, pk * 1024 / n }'
done
echo "goal at 1,000,000 rows: ratio at most 2, at most 600 bytes of peak RSS per row"

for n in "${sizes[@]}"; do
  for bench in ZULHostLoadBench ZULHostPrintBench ZULHostExclusionBench ZULHostSelectAllBench ZULHostTilesBench; do
    echo "$bench, $n rows:"
    ZUL_BENCH_SCOPE=$build/scope-$n.json "${pin[@]}" "$build/bench/$bench" 2>/dev/null | grep '^BM_'
  done
done
