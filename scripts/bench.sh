#!/usr/bin/env bash
# Builds the game, its never-waiting baseline and the benchmarks in build/,
# measures both executables on a private 1920x1080 Xvfb, and prints one table
# of their figures beside the targets.
#   scripts/bench.sh [--build DIR] [--seconds N]   (N: each CPU figure, default 10)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
seconds=10
while (($#)); do
  case "$1" in
    --build) build="$(realpath -m "$2")"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    *) echo "usage: scripts/bench.sh [--build DIR] [--seconds N]" >&2; exit 2 ;;
  esac
done

# Xvfb, XTest (the driver's input) and Google Benchmark come with the rest.
bash "$root/scripts/deps.sh"

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)" \
  --target talvenorix talvenorix-busy-baseline perf_figures board_bench >/dev/null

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

# Xvfb picks a free display number itself and writes it to fd 3, so this
# never clashes with another X server on the machine.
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

echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "build: $(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")"
DISPLAY=":$(head -n1 "$work/display")" "$build/bench/perf_figures" \
  --game "$build/talvenorix" \
  --baseline "$build/bench/talvenorix-busy-baseline" \
  --board-bench "$build/bench/board_bench" \
  --data "$root/data" \
  --seconds "$seconds"
