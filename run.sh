#!/usr/bin/env bash
# Builds the editor (release) and starts it, under Xvfb when there is no display.
# Only the program and what it needs are built: no tests, no benchmarks.
set -uo pipefail
RY_ROOT=$(cd "$(dirname "$0")" && pwd)
cd "$RY_ROOT"
. scripts/setup.sh
ry_setup || { echo "run.sh: setting up the build machine failed" >&2; exit 1; }
BUILD=$RY_ROOT/build/release
RY_BUILD_TARGETS=Varevez3 ry_configure_build "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DRY_BUILD_TESTS=OFF -DRY_BUILD_BENCH=OFF \
  || { echo "run.sh: build failed" >&2; exit 1; }
EDITOR=$BUILD/Clients/Editor/Varevez3
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$EDITOR" "$@"
fi
exec "$EDITOR" "$@"
