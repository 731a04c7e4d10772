# Sourced by the install tests: the shared checks, an install into a
# prefix, a private Xvfb and the menu entry's command.
. "$(dirname -- "$0")/../support/checks.sh"

# install_into CMAKE BUILD PREFIX LOG: cmake --install, its output shown when it fails.
install_into() {
    if ! "$1" --install "$2" --prefix "$3" >"$4" 2>&1; then
        cat -- "$4" >&2
        return 1
    fi
}

# start_xvfb DIR: a private X server for this test, which picks a free
# display itself; sets DISPLAY and xvfb_pid (the caller stops it). It never
# resets when its last client leaves, as a desktop's server never does: a
# game connecting while it resets would be refused.
start_xvfb() {
    command -v Xvfb >/dev/null 2>&1 || unavailable "Xvfb not found, the game was not started in a window"
    command -v xdotool >/dev/null 2>&1 || unavailable "xdotool not found, the game was not started in a window"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$1/display" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    tries=0
    until grep -q '^[0-9][0-9]*$' "$1/display" 2>/dev/null; do
        kill -0 "$xvfb_pid" 2>/dev/null || { cat -- "$1/xvfb.log" >&2; die "Xvfb ended before it took clients"; }
        tries=$((tries + 1))
        [ "$tries" -le 300 ] || die "Xvfb did not start"
        sleep 0.1
    done
    DISPLAY=:$(cat -- "$1/display")
    export DISPLAY
    unset XAUTHORITY WAYLAND_DISPLAY
}

# menu_exec_line DESKTOP_FILE: the command line of the menu entry, its string
# escapes undone; what is left is quoted as the shell's double quotes are, so
# eval "set -- $(menu_exec_line FILE)" gives its words.
menu_exec_line() { sed -n 's/^Exec=//p' "$1" | sed 's/\\\\/\\/g; s/%%/%/g'; }
