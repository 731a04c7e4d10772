# Sourced by the test scripts (sh and bash): a private Xvfb on a free display.

# xvfb_free N: whether display :N is free: no lock file, no socket file, and
# no server on its abstract socket, which a private /tmp does not hide. A
# server started on a number whose socket file another server holds without
# a lock file would take that file over from it.
xvfb_free() {
    [ ! -e "/tmp/.X$1-lock" ] && [ ! -e "/tmp/.X11-unix/X$1" ] && [ ! -L "/tmp/.X11-unix/X$1" ] &&
        ! grep -q " @/tmp/.X11-unix/X$1\$" /proc/net/unix 2>/dev/null
}

# xvfb_start SIZE NUMBER_FILE LOG: starts Xvfb with a WxHx24 screen; sets
# xvfb_pid, and once it takes clients exports DISPLAY and unsets XAUTHORITY.
# Returns 1 when Xvfb ended first on every free number tried, 2 when it did
# not start in 30 s; the caller stops it. The display is the first free one
# from :100 on (the lower ones are the desktops'); a server that ends at once
# found its number taken meanwhile, and the next is tried. Xvfb writes the
# number once it takes clients. It never resets when its last client leaves,
# as a desktop's server never does: a client connecting meanwhile would be
# refused.
xvfb_start() {
    xvfb_number=100
    while [ "$xvfb_number" -lt 200 ]; do
        if xvfb_free "$xvfb_number"; then
            : >"$2"
            Xvfb ":$xvfb_number" -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$2" >"$3" 2>&1 &
            xvfb_pid=$!
            xvfb_tries=0
            until grep -qx '[0-9][0-9]*' "$2" 2>/dev/null; do
                kill -0 "$xvfb_pid" 2>/dev/null || break
                xvfb_tries=$((xvfb_tries + 1))
                [ "$xvfb_tries" -le 300 ] || return 2
                sleep 0.1
            done
            if grep -qx '[0-9][0-9]*' "$2" 2>/dev/null; then
                DISPLAY=:$(cat -- "$2")
                export DISPLAY
                unset XAUTHORITY
                return 0
            fi
            wait "$xvfb_pid" 2>/dev/null
        fi
        xvfb_number=$((xvfb_number + 1))
    done
    return 1
}
