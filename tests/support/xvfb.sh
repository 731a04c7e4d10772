# Sourced by the test scripts (sh and bash): a private Xvfb on a display it
# picks itself.

# xvfb_start SIZE NUMBER_FILE LOG: starts Xvfb with a WxHx24 screen; sets
# xvfb_pid, and once it takes clients exports DISPLAY and unsets XAUTHORITY.
# Returns 1 when Xvfb ended first, 2 when it did not start in 30 s; the
# caller stops it. Xvfb picks a free display itself (-displayfd), so it never
# lands on a server that a private /tmp hides from a lock-file search, and
# writes the number once it takes clients. It never resets when its last
# client leaves, as a desktop's server never does: a client connecting
# meanwhile would be refused.
xvfb_start() {
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$2" >"$3" 2>&1 &
    xvfb_pid=$!
    xvfb_tries=0
    until grep -qx '[0-9][0-9]*' "$2" 2>/dev/null; do
        kill -0 "$xvfb_pid" 2>/dev/null || return 1
        xvfb_tries=$((xvfb_tries + 1))
        [ "$xvfb_tries" -le 300 ] || return 2
        sleep 0.1
    done
    DISPLAY=:$(cat -- "$2")
    export DISPLAY
    unset XAUTHORITY
}
