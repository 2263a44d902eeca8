#!/usr/bin/env bash
# Start-up of the program against a bare Qt Widgets window as large as the display, measured in the same run
# in real X windows (Xvfb), without a window manager and with openbox: the time from starting the program until
# its window is mapped and until it shows something, the number of top-level windows it maps, where its outer
# frame ends up, and its resident memory once it has settled. Runs alternate; medians are printed, with the
# ratios program ÷ each yardstick. The yardstick of the goals (time 1.3 or less, memory 1.2 or less) is the bare
# window showing one line of Japanese in the program's face: a window without text pays no font configuration,
# so no screen with text can come near it. The bare window, alone and with "Hello, world!", is shown as well.
# Usage: bench/startup.sh [build folder] [display size, 1024x768] [runs, 21] [program, <build>/bin/torupo]
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"
build=${1:-build}
size=${2:-1024x768}
runs=${3:-21}
watch="$build/bench/startup_watch"
bare="$build/bench/bare_window"
program=${4:-$build/bin/torupo}
for f in "$watch" "$bare" "$program"; do
  [ -x "$f" ] || { echo "build the targets torupo, bare_window and startup_watch first ($f is missing)" >&2; exit 2; }
done
command -v openbox >/dev/null || echo "openbox is not installed: only the runs without a window manager" >&2

work=$(mktemp -d)
start_xvfb "${size}x24"
wm=
trap 'kill $wm $xvfb 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data  # a first start: records off
settle_ms=1500

measure() {  # label, program and its arguments: one line per run into $work/<label>
  DISPLAY=$display "$watch" $settle_ms "${@:2}" 2>/dev/null >>"$work/$1" || echo "a run of $2 failed" >&2
}

median() {  # column of a result file
  cut -d' ' -f"$2" "$work/$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() {  # heading
  echo "$1"
  printf '  %-12s %9s %9s %9s %8s  %s\n' "" "mapped" "painted" "resident" "windows" "outer frame"
  for who in bare hello bare+text torupo; do
    frame=$(tail -n1 "$work/$who" | awk '{ printf "%dx%d at %d,%d", $7, $8, $5, $6 }')
    printf '  %-12s %6.1f ms %6.1f ms %5.1f MiB %8s  %s\n' "$who" "$(median $who 1)" "$(median $who 2)" \
      "$(awk -v k="$(median $who 3)" 'BEGIN { print k / 1024 }')" "$(median $who 4)" "$frame"
  done
  for base in bare hello bare+text; do
    awk -v who="$base" -v tb="$(median $base 2)" -v tt="$(median torupo 2)" -v mb="$(median $base 3)" \
      -v mt="$(median torupo 3)" 'BEGIN { printf "  ratios to %-9s: time until shown %.2f, resident memory %.2f%s\n",
        who, tt / tb, mt / mb, who == "bare+text" ? " (goals: 1.3 and 1.2 or less)" : "" }'
  done
}

run_all() {
  rm -f "$work/bare" "$work/hello" "$work/bare+text" "$work/torupo"
  measure warm "$bare" text; measure warm "$program"  # page cache and font cache warm for all
  for _ in $(seq "$runs"); do
    measure bare "$bare"
    measure hello "$bare" hello
    measure bare+text "$bare" text
    measure torupo "$program"
  done
}

echo "display $size, $runs runs each, medians"
run_all
report "no window manager"

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  run_all
  report "openbox"
fi
