#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs them:
#   bench/run.sh [bench_name ...]   (default: all)
set -uo pipefail
RY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$RY_ROOT"
. scripts/setup.sh
ry_setup || exit 1
BUILD=$RY_ROOT/build/bench
ry_configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Release -DRY_BUILD_TESTS=OFF || exit 1
export RY_MAPS_DIR=${RY_MAPS_DIR:-$(cd "$RY_ROOT/../shared/maps" 2>/dev/null && pwd)}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$BUILD"/bench/bench_*; do [ -x "$f" ] && names+=("$(basename "$f")"); done
fi
status=0
for n in "${names[@]}"; do
  echo "== $n"
  "$BUILD/bench/$n" || status=1
done
exit $status
