#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UBSan and runs every test.
set -uo pipefail
RY_ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$RY_ROOT"
. scripts/setup.sh
ry_setup || { echo "test.sh: setting up the build machine failed" >&2; exit 1; }

BUILD=${RY_TEST_BUILD_DIR:-$RY_ROOT/build/asan}
# -g1: line tables for the sanitizers' stack traces, without the full debug
# information that would make every compile and link slower.
ry_configure_build "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DRY_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" || { echo "test.sh: build failed" >&2; exit 1; }

export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: image plugins (JPEG) loaded at run time keep their
# thread-local data in dynamic TLS, which the leak checker's tracer cannot walk
# at exit on this platform (it crashes after every test has passed).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$RY_ROOT/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$BUILD" --output-on-failure -j "$RY_JOBS" "$@"
