# Sourced by the scripts that build: the build and play folders stay the user's.
# A script run as root through sudo installs its packages as root, then goes
# on as the user who called sudo; a folder left behind by an earlier run as
# root stops the script with the line that gives it back.

# continue_as_user SCRIPT ARGS...: under sudo, runs SCRIPT again as that user.
continue_as_user() {
  if ((EUID == 0)) && [[ -n "${SUDO_USER:-}" && "$SUDO_USER" != root ]]; then
    local home
    home="$(getent passwd "$SUDO_USER" | cut -d: -f6)"
    exec runuser -u "$SUDO_USER" -- env HOME="$home" USER="$SUDO_USER" LOGNAME="$SUDO_USER" bash "$@"
  fi
}

# require_own FOLDER...: each folder that exists, and all in it, must be this user's.
require_own() {
  ((EUID == 0)) && return 0
  local dir stranger
  for dir in "$@"; do
    [[ -e "$dir" ]] || continue
    stranger="$(find "$dir" ! -user "$EUID" -print -quit 2>/dev/null)"
    if [[ -n "$stranger" ]]; then
      echo "$stranger belongs to $(stat -c %U "$stranger"), not to you; give it back as root with: chown -R $(id -un): $(realpath "$dir")" >&2
      exit 1
    fi
  done
}
