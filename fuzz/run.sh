#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (ASan + UBSan) and runs
# each for the given seconds, a few side by side:
#   fuzz/run.sh [seconds] [target ...]      (default: 60 s, every target)
# RY_FUZZ_PARALLEL targets run at a time (default 2).  Each target starts
# from its seeds (fuzz/seeds/<name>), the inputs of faults found before
# (fuzz/regressions/<name>) and, for the map readers, slices of the maps in
# RY_MAPS_DIR; what it learns stays in build/fuzz/corpus/<name>.  A fault's
# input lands in build/fuzz/findings/<name>/; copy it to
# fuzz/regressions/<name>/ with the mend, so that ./test.sh replays it.
# Exits non-zero when a target found a fault or could not run.
set -uo pipefail
RY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$RY_ROOT"
. scripts/setup.sh
ry_setup || exit 1
ry_setup_fuzz || { echo "fuzz/run.sh: installing clang and libFuzzer failed" >&2; exit 1; }

SECONDS_EACH=${1:-60}
shift || true
BUILD=$RY_ROOT/build/fuzz
PARALLEL=${RY_FUZZ_PARALLEL:-2}
MAPS=${RY_MAPS_DIR:-$RY_ROOT/../shared/maps}

stamp="clang, -g1 -O1, sanitizers, libFuzzer, no precompiled headers"
if [ ! -f "$BUILD/build.ninja" ] || [ "$(cat "$BUILD/.ry-configure-args" 2>/dev/null)" != "$stamp" ]; then
  CC=clang CXX=clang++ cmake -S "$RY_ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1" -DRY_SANITIZE=ON -DRY_FUZZ=ON -DRY_BUILD_TESTS=OFF \
    -DRY_BUILD_BENCH=OFF -DRY_PCH=OFF || exit 1
  printf '%s' "$stamp" > "$BUILD/.ry-configure-args"
fi
cmake --build "$BUILD" -j "$RY_JOBS" --target fuzz_targets || exit 1

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do n=$(basename "$f" .cpp); names+=("${n#fuzz_}"); done
fi

# Slices of the real maps: the header with the objects and the first
# points, and a run of points from the middle under the same header.
seed_maps() {
  local dir=$1 map base
  for map in "$MAPS"/*.map; do
    [ -f "$map" ] || continue
    base=$(basename "$map" .map)
    head -n 60 "$map" > "$dir/$base-head.map"
    { sed -n '1,/^DATA/p' "$map"; sed -n '5000,5040p' "$map"; } > "$dir/$base-middle.map"
  done
}

run_one() {
  local name=$1 corpus=$BUILD/corpus/$1 findings=$BUILD/findings/$1
  local log=$BUILD/logs/$1.log dict=()
  mkdir -p "$corpus" "$findings" "$BUILD/logs"
  case $name in map_file|map_info) seed_maps "$corpus" ;; esac
  [ -f "fuzz/dicts/$name.dict" ] && dict=(-dict="fuzz/dicts/$name.dict")
  local extra=()
  for d in "fuzz/seeds/$name" "fuzz/regressions/$name"; do [ -d "$d" ] && extra+=("$d"); done
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
  QT_QPA_PLATFORM=offscreen TMPDIR=$BUILD \
    "$BUILD/fuzz/fuzz_$name" -max_total_time="$SECONDS_EACH" -max_len=8192 -timeout=20 \
      -rss_limit_mb=2560 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
      "$corpus" "${extra[@]}" > "$log" 2>&1
  local rc=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ $rc -eq 0 ]; then
    echo "$name: ${execs:-?} executions in $SECONDS_EACH s, no faults"
  else
    echo "$name: FAULT or failure after ${execs:-?} executions (exit $rc); log: $log, inputs: $findings"
  fi
  return $rc
}

status=0
running=0
for n in "${names[@]}"; do
  if [ ! -x "$BUILD/fuzz/fuzz_$n" ]; then
    echo "$n: no such fuzz target" >&2
    status=1
    continue
  fi
  run_one "$n" &
  running=$((running + 1))
  if [ $running -ge "$PARALLEL" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || status=1
  running=$((running - 1))
done
exit $status
