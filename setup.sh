#!/usr/bin/env bash
# Sets up a Debian 12 machine for the program, builds it, then either starts it or runs the tests.
#   ./setup.sh run    install what is missing, build, start the program
#   ./setup.sh test   install what is missing, build, run every test through ctest
# Safe to run again: installed packages are skipped and the build is incremental.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svgwidgets6 qt6-qpa-plugins libgl-dev libxcb1-dev libfontconfig-dev
  libpulse-dev pulseaudio pulseaudio-utils
  fonts-morisawa-bizud-gothic fonts-morisawa-bizud-mincho fonts-ipafont-gothic fonts-ipafont-mincho
  openbox
  xvfb xauth
  dpkg-dev lintian appstream desktop-file-utils
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing
    build build
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      exec build/bin/torupo
    else
      echo "No display found: starting the program in a virtual X display (xvfb-run)."
      exec xvfb-run -a -s "-screen 0 1024x768x24" build/bin/torupo
    fi
    ;;
  test)
    install_missing
    build build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    if [ "${TORUPO_SANITIZE:-1}" = 1 ]; then
      echo "Running the tests again under AddressSanitizer and UndefinedBehaviorSanitizer"
      build build-asan -DTORUPO_SANITIZE=ON
      ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
    fi
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
