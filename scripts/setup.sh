#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks for building and testing
# (the end-to-end tests drive the editor on Xvfb with xdotool and keep xwd
# screenshots; the build lays the icons out from an icon theme and renders
# our SVG drawings), then exports the build environment.  Sourced by test.sh,
# run.sh and bench/run.sh.
RY_PACKAGES="g++ cmake ninja-build ccache qt6-base-dev libgl-dev libgtest-dev libgmock-dev \
libbenchmark-dev libspeex-dev libspeexdsp-dev portaudio19-dev libasound2-dev xvfb xauth \
xdotool openbox libx11-dev libxcb1-dev x11-apps x11-utils qt6-qpa-plugins adwaita-icon-theme librsvg2-bin"

ry_missing_packages() {
  local missing="" p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  echo "$missing"
}

# Installs those of the named packages that are missing.
ry_install_packages() {
  local missing
  missing=$(ry_missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

ry_setup() {
  ry_install_packages $RY_PACKAGES || return 1
  # Let ccache hit across checkouts in different folders.
  export CCACHE_BASEDIR="$RY_ROOT"
  export CCACHE_NOHASHDIR=true
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
  RY_JOBS=${RY_JOBS:-$(nproc 2>/dev/null || echo 2)}
  export RY_JOBS
}

# Fuzzing (fuzz/run.sh only): clang with its libFuzzer and sanitizer runtimes.
RY_FUZZ_PACKAGES="clang libclang-rt-14-dev"

ry_setup_fuzz() {
  ry_install_packages $RY_FUZZ_PACKAGES
}

ry_configure_build() {
  # $1 build dir, rest: extra cmake arguments.  Configures when the folder
  # is new or the arguments changed since its last configuration.  Builds
  # the targets RY_BUILD_TARGETS names (all of them when it is empty).
  local dir=$1; shift
  local stamp="$dir/.ry-configure-args"
  if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$*" ]; then
    cmake -S "$RY_ROOT" -B "$dir" -G Ninja "$@" || return 1
    printf '%s' "$*" > "$stamp"
  fi
  local targets=()
  local t
  for t in ${RY_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$dir" -j "$RY_JOBS" "${targets[@]}"
}
