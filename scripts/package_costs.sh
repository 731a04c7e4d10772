#!/usr/bin/env bash
# What installing costs on this system, as apt counts it (apt-get install
# --assume-no, which installs nothing): for each set of scripts/deps.sh and
# for the game's package, the packages apt would bring, their download and
# their installed size. The README's figures are this script's, run as root
# in a fresh `debootstrap --variant=minbase bookworm` root after apt-get update:
#   scripts/package_costs.sh [PACKAGE.deb]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if ((EUID != 0)); then
  echo "scripts/package_costs.sh: run it as root: apt-get counts an install only for root" >&2
  exit 2
fi

# costs WHAT APT_ARGS...: one line from apt's summary.
costs() {
  local what=$1 out count get after
  shift
  out="$(LC_ALL=C apt-get install --assume-no "$@" 2>&1)" || true
  count="$(sed -n 's/^[0-9]* upgraded, \([0-9]*\) newly installed.*/\1/p' <<<"$out")"
  if [[ -z "$count" ]]; then
    echo "scripts/package_costs.sh: apt-get gave no count for $what:" >&2
    printf '%s\n' "$out" | tail -n 5 >&2
    exit 1
  fi
  # "171 MB", or "12 MB/171 MB" where some are in apt's cache already.
  get="$(sed -n 's/^Need to get \(.*\) of archives\..*/\1/p' <<<"$out")"
  after="$(sed -n 's/^After this operation, \(.*\) of additional disk space.*/\1/p' <<<"$out")"
  printf '%-44s %4s packages, %9s to download, %9s installed\n' "$what" "$count" "${get:-0 B}" "${after:-0 B}"
}

for set in play package test; do
  mapfile -t packages <<<"$(bash "$root/scripts/deps.sh" "$set" --list)"
  costs "scripts/deps.sh $set" --no-install-recommends "${packages[@]}"
done
if (($# > 0)); then
  deb="$(realpath "$1")"
  printf '%-44s %s kB, %s kB installed\n' "the package $(basename "$deb")" \
    "$(($(stat -c %s "$deb") / 1000))" "$(dpkg-deb -f "$deb" Installed-Size)"
  costs "apt install the package (counted with it)" "$deb"
  costs "the same, --no-install-recommends" --no-install-recommends "$deb"
fi
