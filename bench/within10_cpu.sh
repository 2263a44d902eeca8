#!/usr/bin/env bash
# CPU cost of the within-10 game: 30 s of bouncing digits against 30 s on the title screen,
# both in a real X window (Xvfb), at 1920x1080 unless another size is given. Prints the share of one core each
# used; both runs include the same start-up, so their difference is what playing costs.
# Usage: bench/within10_cpu.sh [build folder] [seconds] [size, 1920x1080]
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"
build=${1:-build}
seconds=${2:-30}
size=${3:-1920x1080}
tool="$build/tools/render_screen"
[ -x "$tool" ] || { echo "build the project first ($tool is missing)" >&2; exit 2; }

start_xvfb "${size}x24"
shots=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null; rm -rf "$shots"' EXIT
sleep 1

measure() {  # screen, size, then options; prints CPU seconds (user + system) of the whole run
  DISPLAY=$display QT_QPA_PLATFORM=xcb /usr/bin/time -o "$shots/time" -f '%U %S' \
    "$tool" "$1" "$2" "$shots/shot.png" "${@:3}" wait=$((seconds * 1000)) >/dev/null 2>&1
  awk '{ printf "%.2f", $1 + $2 }' "$shots/time"
}

title=$(measure title "$size")
game=$(measure exercise "$size" index=2)
awk -v t="$title" -v g="$game" -v s="$seconds" 'BEGIN {
  printf "title screen: %.2f s CPU in %d s (%.2f %% of one core)\n", t, s, 100 * t / s
  printf "within-10 game: %.2f s CPU in %d s (%.2f %% of one core)\n", g, s, 100 * g / s
  printf "playing costs beyond sitting on the title screen: %.2f %% of one core\n", 100 * (g - t) / s
}'
