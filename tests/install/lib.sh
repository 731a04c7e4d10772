# Sourced by the install tests: the shared checks, an install into a
# prefix, a private Xvfb, the menu entry's command and throw-away accounts.
. "$(dirname -- "$0")/../support/checks.sh"
. "$(dirname -- "$0")/../support/xvfb.sh"

# install_into CMAKE BUILD PREFIX LOG: cmake --install, its output shown when it fails.
install_into() {
    if ! "$1" --install "$2" --prefix "$3" >"$4" 2>&1; then
        cat -- "$4" >&2
        return 1
    fi
}

# start_xvfb DIR: a private X server for this test (xvfb.sh), its display
# number and log in DIR; sets DISPLAY and xvfb_pid (the caller stops it).
start_xvfb() {
    command -v Xvfb >/dev/null 2>&1 || unavailable "Xvfb not found, the game was not started in a window"
    command -v xdotool >/dev/null 2>&1 || unavailable "xdotool not found, the game was not started in a window"
    xvfb_start 1024x768 "$1/display" "$1/xvfb.log" || case $? in
        1) cat -- "$1/xvfb.log" >&2; die "Xvfb ended before it took clients" ;;
        *) die "Xvfb did not start" ;;
    esac
    # A socket no compositor listens on: a desktop's own Wayland socket,
    # found without WAYLAND_DISPLAY, must not take the game off the Xvfb.
    export WAYLAND_DISPLAY=talvenorix-tests-no-compositor
}

# menu_exec_line DESKTOP_FILE: the command line of the menu entry, its string
# escapes undone; what is left is quoted as the shell's double quotes are, so
# eval "set -- $(menu_exec_line FILE)" gives its words.
menu_exec_line() { sed -n 's/^Exec=//p' "$1" | sed 's/\\\\/\\/g; s/%%/%/g'; }

# make_account NAME HOME: a throw-away account of the group nogroup, its home
# not made. useradd fails for a moment while another holds the account files,
# so it is tried again for a few seconds.
make_account() {
    wait_for 5 useradd --no-create-home --home-dir "$2" --shell /bin/sh --no-user-group --gid nogroup "$1" 2>/dev/null
}

# scratch_folder NAME: a temporary folder, $tmp, that throw-away accounts can
# enter (mode 0755); at the end (scratch_clean_up) the folder goes, and so
# does every account made with scratch_account.
scratch_folder() {
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/talvenorix-$1.XXXXXX")
    chmod 755 "$tmp"
    scratch_accounts=
    trap scratch_clean_up EXIT
    trap 'exit 1' HUP INT TERM
}
# scratch_clean_up: the end scratch_folder sets; a test whose accounts run
# processes stops them in an EXIT trap of its own, which ends with this
# (userdel refuses an account that still runs one).
scratch_clean_up() {
    for scratch_made in $scratch_accounts; do userdel "$scratch_made" 2>/dev/null || true; done
    rm -rf -- "$tmp"
}
# scratch_account NAME HOME: make_account, the account removed at the end.
scratch_account() {
    make_account "$1" "$2" || die "cannot make the account $1"
    scratch_accounts="$scratch_accounts $1"
}

# need_accounts WHAT: only root makes accounts. A player's own test run lists
# the test as not run (WHAT says what was not tried); under CI, which runs as
# root, or with TALVENORIX_REQUIRE_ROOT=1 it fails.
need_accounts() {
    if [ "$(id -u)" -ne 0 ]; then
        if set_in "${TALVENORIX_REQUIRE_ROOT-}" || set_in "${CI-}"; then
            die "not root: $1"
        fi
        echo "SKIP: needs root to make throw-away accounts, $1 (run as root, or set TALVENORIX_REQUIRE_ROOT=1 to fail instead)"
        exit 77
    fi
    command -v useradd >/dev/null 2>&1 && command -v runuser >/dev/null 2>&1 ||
        die "useradd or runuser not found: no throw-away account can be made"
}
