#!/usr/bin/env bash
# The scripts' build folders cannot collide: every script that configures the
# game states its build type and whether tests are built, and scripts that
# share a folder state the same settings, so that none inherits another's
# (as a Release play build once made the test build fail on a warning).
# Usage: build_folders_test.sh SCRIPTS_DIR
set -euo pipefail

# configures SCRIPTS_DIR: one line per configuring of the game's sources,
# "SCRIPT FOLDER SETTING...", the folder relative to the checkout.
configures() {
  local script line folder source word default
  for script in "$1"/*.sh; do
    # The script's build folder variable, when it has one: build=... $root/NAME or NAME.
    default="$(sed -n 's/^build=.*\$root\/\([A-Za-z0-9._-]*\).*/\1/p; s/^build=\([A-Za-z0-9._-]*\)$/\1/p' "$script" | head -n 1)"
    # Commands continued over several lines are joined first.
    while IFS= read -r line; do
      [[ "$line" =~ cmake\ +-S\ +([^ ]+).*-B\ +([^ ]+) ]] || continue
      source="${BASH_REMATCH[1]//\"/}" folder="${BASH_REMATCH[2]//\"/}"
      [[ "$source" == . || "$source" == '$root' ]] || continue  # another project (the fuzzers)
      folder="${folder#\$root/}"
      [[ "$folder" == '$build' ]] && folder="$default"
      printf '%s %s' "$(basename "$script")" "$folder"
      for word in $line; do
        [[ "$word" == -D* ]] && printf ' %s' "${word//\"/}"
      done
      printf '\n'
    done < <(sed -e ':a' -e '/\\$/N; s/\\\n//; ta' "$script")
  done
}

# collisions SCRIPTS_DIR: prints each problem, one a line.
collisions() {
  local script folder settings other_script other_folder other_settings name value
  local -a seen=()
  while read -r script folder settings; do
    for name in CMAKE_BUILD_TYPE BUILD_TESTING; do
      [[ " $settings" == *" -D$name="* ]] || echo "$script configures $folder without stating $name"
    done
    for entry in "${seen[@]}"; do
      read -r other_script other_folder other_settings <<<"$entry"
      [[ "$other_folder" == "$folder" ]] || continue
      for setting in $settings; do
        name="${setting%%=*}" value="${setting#*=}"
        if [[ " $other_settings " == *" $name="* && " $other_settings " != *" $name=$value "* ]]; then
          echo "$script and $other_script both configure $folder, with different ${name#-D}"
        fi
      done
    done
    seen+=("$script $folder $settings")
  done < <(configures "$1")
}

status=0
found="$(configures "$1")"
if [[ -z "$found" ]]; then
  echo "FAIL: no configuring of the game found in $1" >&2
  status=1
fi
problems="$(collisions "$1")"
if [[ -n "$problems" ]]; then
  printf 'FAIL: %s\n' "$problems" >&2
  status=1
fi
echo "$found"

# The guard itself, on the pair that once collided: a play build in build/
# as Release without tests, and a test build there that did not say.
fixture="$(mktemp -d)"
trap 'rm -rf -- "$fixture"' EXIT
cat >"$fixture/play.sh" <<'EOF'
cmake -S . -B build -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >build/play-build.log 2>&1 || return 1
EOF
cat >"$fixture/test.sh" <<'EOF'
root=x
cmake -S "$root" -B "$root/build" -DTALVENORIX_WERROR=ON \
  -DBUILD_TESTING=ON || exit 1
EOF
expected="test.sh and play.sh both configure build, with different BUILD_TESTING
test.sh configures build without stating CMAKE_BUILD_TYPE"
if [[ "$(collisions "$fixture" | sort)" != "$expected" ]]; then
  echo "FAIL: the guard does not find the colliding pair:" >&2
  collisions "$fixture" >&2
  status=1
fi
exit "$status"
