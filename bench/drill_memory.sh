#!/usr/bin/env bash
# Resident memory over 200 within-10 drills through the real screens, in real X windows (Xvfb) at 1024x768.
# Prints resident memory after drill 20 and after drill 200; the goal is less than 1 MiB growth between them.
# Usage: bench/drill_memory.sh [build folder] [drill_memory options: drills=200 sound=0|1 records=0|1 every=N]
set -euo pipefail
. "$(dirname "$0")/xvfb.sh"
build=${1:-build}
shift || true
program="$build/bin/drill_memory"
[ -x "$program" ] || { echo "build the target drill_memory first ($program is missing)" >&2; exit 2; }

start_xvfb 1024x768x24
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" "$@" 2> >(grep -v XDG_RUNTIME_DIR >&2)
