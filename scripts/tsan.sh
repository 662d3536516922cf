#!/usr/bin/env bash
# Builds the robot library's network and audio tests with ThreadSanitizer in
# build/tsan and runs them (RY_TSAN_TARGETS names other test executables
# instead).  Arguments go to every test executable (for example
# --gtest_filter=RyRingQueue*).  Exits non-zero when a test fails or
# ThreadSanitizer reports a race.
set -uo pipefail
RY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$RY_ROOT"
. scripts/setup.sh
ry_setup || { echo "tsan.sh: setting up the build machine failed" >&2; exit 1; }

BUILD=${RY_TSAN_BUILD_DIR:-$RY_ROOT/build/tsan}
TARGETS=${RY_TSAN_TARGETS:-robotlib_net_tests robotlib_audio_tests}
# Configured when new or when these arguments changed.
stamp="$BUILD/.ry-configure-args"
args=(-DCMAKE_BUILD_TYPE=Debug -DRY_TSAN=ON -DRY_SANITIZE=OFF -DRY_BUILD_BENCH=OFF
  "-DCMAKE_CXX_FLAGS_DEBUG=-g1 -O1")
if [ ! -f "$BUILD/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${args[*]}" ]; then
  cmake -S "$RY_ROOT" -B "$BUILD" -G Ninja "${args[@]}" || { echo "tsan.sh: configure failed" >&2; exit 1; }
  printf '%s' "${args[*]}" > "$stamp"
fi
# shellcheck disable=SC2086
cmake --build "$BUILD" -j "$RY_JOBS" --target $TARGETS || { echo "tsan.sh: build failed" >&2; exit 1; }

# second_deadlock_stack: both stacks of a lock-order report.  exitcode: a
# race fails the run even when every test passed.
export TSAN_OPTIONS=${TSAN_OPTIONS:-second_deadlock_stack=1:halt_on_error=0:exitcode=66:history_size=4}
# Newer kernels randomise mappings more than this ThreadSanitizer accepts;
# running without address randomisation avoids "unexpected memory mapping".
RUN=""
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  RUN="setarch $(uname -m) -R"
fi
status=0
for t in $TARGETS; do
  exe=$(find "$BUILD" -name "$t" -type f -perm -u+x | head -n 1)
  if [ -z "$exe" ]; then
    echo "tsan.sh: $t not found in $BUILD" >&2
    status=1
    continue
  fi
  echo "== $t"
  (cd "$(dirname "$exe")" && $RUN "$exe" "$@") || { echo "tsan.sh: $t failed (exit $?)" >&2; status=1; }
done
exit $status
