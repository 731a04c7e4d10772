#!/usr/bin/env bash
# Builds the game and starts it in ./play.
# That folder holds the puzzle library and the player's save file.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/deps.sh
cmake -S . -B build
cmake --build build --target talvenorix -j"$(nproc)"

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
exec ../build/talvenorix
