# Sourced by the desktop tests: a work folder, the processes to end with it (`pids`), fail (with a
# screenshot of the screen when DESKTOP_SHOT names a file), and a private X display of 1024 x 768
# with a window manager, exported as DISPLAY.
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -n "${DESKTOP_SHOT:-}" ] && import -window root "$DESKTOP_SHOT"
    exit 1
}

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/x_display.sh"
start_x_display "$work" 1024x768 || fail "no X display with a window manager"
