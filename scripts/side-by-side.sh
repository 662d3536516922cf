#!/usr/bin/env bash
# Runs copies of one test executable of the sanitizer build side by side,
# as a loaded machine runs them, to find races that a lone run hides:
#
#   scripts/side-by-side.sh COPIES RUNS EXECUTABLE [gtest arguments ...]
#
# for example
#
#   scripts/side-by-side.sh 12 3 editor_robot_tests --gtest_filter='KwERobotFilesTest.*'
#
# starts COPIES copies at once, RUNS times over (a new round once the whole
# round has ended), with the environment that test.sh gives the tests.  The
# executable is looked up in build/asan (RY_TEST_BUILD_DIR) and is not
# rebuilt here.  Each run's output goes to build/asan/side-by-side/; the
# last line counts the runs that passed and failed, and the exit status is
# non-zero when any failed.
set -uo pipefail
RY_ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 3 ]; then
  echo "usage: $0 COPIES RUNS EXECUTABLE [gtest arguments ...]" >&2
  exit 2
fi
COPIES=$1
RUNS=$2
NAME=$3
shift 3
BUILD=${RY_TEST_BUILD_DIR:-$RY_ROOT/build/asan}
EXE=$(find "$BUILD" -type f -name "$NAME" -perm -u+x -print -quit)
if [ -z "$EXE" ]; then
  echo "side-by-side.sh: no $NAME under $BUILD (build it first)" >&2
  exit 2
fi

export QT_QPA_PLATFORM=offscreen
# What ctest gives each test besides (the test properties' environment).
export RY_SOURCE_DIR=$RY_ROOT
if [ -z "${RY_MAPS_DIR:-}" ] && [ -d "$RY_ROOT/../shared/maps" ]; then
  RY_MAPS_DIR=$(cd "$RY_ROOT/../shared/maps" && pwd)
fi
[ -n "${RY_MAPS_DIR:-}" ] && export RY_MAPS_DIR
export RY_ICONS_DIR=$BUILD/icons/default
export RY_TEST_TMP=$BUILD/test-tmp
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$RY_ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

LOGS=$BUILD/side-by-side
mkdir -p "$LOGS"
rm -f "$LOGS/$NAME".*.log
passed=0
failed=0
for run in $(seq 1 "$RUNS"); do
  pids=()
  for copy in $(seq 1 "$COPIES"); do
    "$EXE" "$@" > "$LOGS/$NAME.$run.$copy.log" 2>&1 &
    pids+=($!)
  done
  copy=0
  for pid in "${pids[@]}"; do
    copy=$((copy + 1))
    if wait "$pid"; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "run $run, copy $copy failed: $LOGS/$NAME.$run.$copy.log"
      grep -E '^\[  FAILED  \]|Failure$' "$LOGS/$NAME.$run.$copy.log" | head -5
    fi
  done
  echo "round $run of $RUNS over (load: $(cut -d' ' -f1-3 /proc/loadavg))"
done
echo "side-by-side: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
