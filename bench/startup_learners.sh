#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Torupo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the program on a data folder whose learner list names 5,000 learners without records files, against
# an empty data folder, in real X windows (Xvfb, no window manager): the time from starting the program until its
# window shows something, watched from outside by startup_watch. Runs alternate, and every records file is removed
# before each run, so that each start finds them all missing. Prints the medians and their ratio; goal: 2 or less.
# Usage: bench/startup_learners.sh [build folder] [learners, 5000] [runs, 21] [display size, 1024x768]
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"
build=${1:-build}
learners=${2:-5000}
runs=${3:-21}
size=${4:-1024x768}
watch="$build/bench/startup_watch"
program="$build/bin/torupo"
for f in "$watch" "$program"; do
  [ -x "$f" ] || { echo "build the targets torupo and startup_watch first ($f is missing)" >&2; exit 2; }
done

work=$(mktemp -d)
start_xvfb "${size}x24"
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/listed"
# the list as the program writes it: the count between blanks, then a name a line; code page 932 and CR LF
{
  printf ' %d \r\n' "$learners"
  for i in $(seq "$learners"); do printf 'がくしゅうしゃ%d\r\n' "$i"; done
} | iconv -f UTF-8 -t CP932 >"$work/listed/s1siyou.dat"
export DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

measure() {  # folder: the time until shown, one line per run, into $work/<folder>.times
  find "$work/$1" -name 's1*' ! -name s1siyou.dat -delete
  local shown
  # the watcher gives up after 20 s, and the program goes soon after
  shown=$("$watch" 300 timeout 25 "$program" --data-folder "$work/$1" 2>/dev/null | cut -d' ' -f2) || true
  [ -n "$shown" ] || echo "a start on the $1 folder took over 20 s: counted as 20 s" >&2
  echo "${shown:-20000}" >>"$work/$1.times"
}

median() {  # folder
  sort -n "$work/$1.times" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

measure empty
measure listed  # page cache and font cache warm for both
rm -f "$work/empty.times" "$work/listed.times"
for _ in $(seq "$runs"); do
  measure empty
  measure listed
done
awk -v empty="$(median empty)" -v listed="$(median listed)" -v learners="$learners" -v runs="$runs" 'BEGIN {
  printf "display '"$size"', medians of %d runs, time until shown: empty data folder %.1f ms, %d listed learners " \
    "without records files %.1f ms\n", runs, empty, learners, listed
  printf "ratio %.2f; goal 2 or less: %s\n", listed / empty, listed <= 2 * empty ? "met" : "NOT met" }'
