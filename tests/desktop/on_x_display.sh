#!/usr/bin/env bash
# Runs a command on a private X display with a window manager (Xvfb and openbox), for tests whose
# point is what a real display does; its exit status is the command's.
# Usage: on_x_display.sh COMMAND [ARG...]
set -uo pipefail
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../../scripts/x_display.sh"
start_x_display "$work" 1024x768 || { echo "FAIL: no X display with a window manager" >&2; exit 1; }
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$@"
