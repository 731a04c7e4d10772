#!/usr/bin/env bash
# Measures the window figures on a private Xvfb with a 1920x1080 screen: CPU
# of a window waiting in a polling loop, of a loop that never waits, and while
# the pointer sweeps; the time from a key to its pixels on the screen; the
# resident memory of the full-screen window.
#   bench/window_figures.sh [build directory, default build] [seconds, default 10]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
seconds="${2:-10}"

cmake --build "$build" --target window_figures >/dev/null

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "Xvfb did not start" >&2
  exit 1
fi

DISPLAY=":$(head -n1 "$work/display")" "$build/bench/window_figures" "$seconds"
