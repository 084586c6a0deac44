#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz) and runs
# each for a fixed time on a temporary copy of its seed corpus, so that the
# tree is never modified.
#
#   bash fuzz/run.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 20); TARGETs among scope, settings, catalog,
# script, panel (default all). Any crash, sanitizer report or failed check stops
# the run with a non-zero status; the input is kept in
# build-fuzz/artifacts/TARGET/ and the log in build-fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scope settings catalog script panel)

# The longest input worth trying: a reader's faults show in short inputs,
# and short inputs keep each run in milliseconds. A panel's input holds a
# scope of up to 24 objects (about eight bytes each) and 32 gestures.
declare -A max_len=([scope]=4096 [settings]=1024 [catalog]=1024 [script]=512 [panel]=512)
for t in "${targets[@]}"; do
  [ -n "${max_len[$t]:-}" ] || { echo "fuzz/run.sh: unknown target $t" >&2; exit 2; }
done

bash tools/deps.sh fuzz
cxx=""
for c in clang++-14 clang++; do
  if command -v "$c" >/dev/null; then
    cxx=$c
    break
  fi
done
[ -n "$cxx" ] || { echo "fuzz/run.sh: needs clang++-14 or clang++" >&2; exit 2; }

dir=build-fuzz
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZUL_BUILD_FUZZ=ON -DZUL_BUILD_TESTS=OFF -DZUL_BUILD_BENCH=OFF \
  -DZUL_SANITIZE=fuzzer-no-link,address,undefined \
  -DCMAKE_CXX_FLAGS=-Wno-unknown-warning-option >/dev/null
cmake --build "$dir" -j"$jobs" --target $(printf 'zul_fuzz_%s ' "${targets[@]}")

# The panel and the settings reader write their files atomically (fsync):
# in memory that costs nothing.
shm=()
[ -d /dev/shm ] && [ -w /dev/shm ] && shm=(-p /dev/shm)
work=$(mktemp -d "${shm[@]}")
trap 'rm -rf "$work"' EXIT
mkdir -p "$dir/logs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  corpus="$work/$t"
  artifacts="$dir/artifacts/$t"
  log="$dir/logs/$t.log"
  mkdir -p "$corpus" "$artifacts" "$work/tmp-$t"
  cp fuzz/corpus/"$t"/* "$corpus"/
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  echo "fuzz: $t for ${seconds}s"
  if ! TMPDIR="$work/tmp-$t" "$dir/fuzz/zul_fuzz_$t" "$corpus" "${dict[@]}" \
    -max_total_time="$seconds" -max_len="${max_len[$t]}" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 >"$log" 2>&1; then
    echo "fuzz: $t FAILED; from $log:" >&2
    # From the first report of a check or a sanitizer to the saved input.
    awk '/zul-fuzz|ERROR:|runtime error/ { on = 1 } on && n++ < 60' "$log" >&2
    grep -h 'Test unit written' "$log" >&2 || true
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$log" | sed "s/^/fuzz: $t: /"
done
echo "fuzz: every target ran clean"
