#!/usr/bin/env bash
# What installing each Debian package given costs on a minimal Debian (the
# packages of priority "required" and apt, as debootstrap's minbase makes
# it): its own installed size, and the packages its dependencies add there
# with theirs, from apt's own resolution (apt-get -s against a dpkg status
# of nothing installed) and the archive's Installed-Size fields.
#   scripts/installed_size.sh PACKAGE.deb ...
set -euo pipefail

(($# > 0)) || { echo "usage: scripts/installed_size.sh PACKAGE.deb ..." >&2; exit 2; }
status="$(mktemp)"
trap 'rm -f "$status"' EXIT

# The names apt would unpack for `install ARGS...` on an empty system.
unpacked() {
  apt-get -s -o Dir::State::status="$status" install --no-install-recommends "$@" 2>/dev/null |
    awk '/^Inst /{print $2}' | sort -u
}
kib_of() {
  (($# == 0)) && { echo 0; return; }
  apt-cache show --no-all-versions "$@" | awk '/^Installed-Size:/{s += $2} END {print s + 0}'
}

mapfile -t minimal < <(apt-cache dumpavail | awk '/^Package:/{p = $2} /^Priority: required$/{print p}' | sort -u)
mapfile -t base < <(unpacked "${minimal[@]}" apt)
echo "minimal Debian: ${#base[@]} packages, $(($(kib_of "${base[@]}") / 1024)) MiB installed"
for deb in "$@"; do
  path="$(realpath "$deb")"
  mapfile -t added < <(comm -13 <(printf '%s\n' "${base[@]}") <(unpacked "${minimal[@]}" apt "$path") |
    grep -vx "$(dpkg-deb -f "$deb" Package)")
  own="$(dpkg-deb -f "$deb" Installed-Size)"
  deps="$(kib_of "${added[@]}")"
  printf '%s: own %d KiB; %d packages added for it, %d KiB; together %.1f MiB\n' "$deb" \
    "$own" "${#added[@]}" "$deps" "$(awk -v k=$((own + deps)) 'BEGIN {print k / 1024}')"
  echo "  added: ${added[*]}"
done
