# Sourced by the benchmark scripts. start_xvfb WxHxD starts a virtual X display on a number the server picks
# itself (-displayfd), so that two runs, or a display already there, never collide; sets `display` and `xvfb`.
start_xvfb() {
  local ready
  ready=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$ready" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$ready" ] && break
    sleep 0.05
  done
  display=:$(head -n 1 "$ready")
  rm -f "$ready"
  [ "$display" != ":" ] || { echo "Xvfb did not start" >&2; exit 2; }
}
