#!/usr/bin/env bash
# Builds the game and starts it in ./play, which holds the puzzle library and
# the player's save file. Only the game is built, quietly: its output is shown
# when the build fails; when nothing changed the game starts at once.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/as_user.sh

bash scripts/deps.sh play
continue_as_user "$root/scripts/play.sh" "$@"
# The play build has a folder of its own, build-play/: the test run's build/
# has other settings (tests, warnings as errors), and neither may inherit
# the other's.
build=build-play
require_own "$build" play

# A folder whose configuring never finished is configured again.
build_game() {
  if [[ ! -f $build/CMakeCache.txt || ! ( -f $build/Makefile || -f $build/build.ninja ) ]]; then
    echo "Building the game in $build/ (once; later runs start at once)..."
    cmake -S . -B "$build" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >"$build/play-build.log" 2>&1 || return 1
  fi
  cmake --build "$build" --target talvenorix -j"$(nproc)" >>"$build/play-build.log" 2>&1
}
mkdir -p "$build"
: >"$build/play-build.log"
if ! build_game; then
  cat "$build/play-build.log" >&2
  echo "scripts/play.sh: the build failed (its output is above and in $build/play-build.log)" >&2
  exit 1
fi

# The library files are copied only when missing, so a player's own puzzles
# and the save file salvare.in are never overwritten.
mkdir -p play
for file in data/*.in; do
  [[ -e "$file" ]] || continue
  target="play/$(basename "$file")"
  if [[ ! -e "$target" ]]; then
    cp "$file" "$target"
  fi
done

cd play
exec "../$build/talvenorix" "$@"
