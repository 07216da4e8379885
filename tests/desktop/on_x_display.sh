#!/usr/bin/env bash
# Runs a command on a private X display with a window manager (Xvfb and openbox), for tests whose
# point is what a real display does; its exit status is the command's.
# Usage: on_x_display.sh COMMAND [ARG...]
set -uo pipefail
. "$(dirname "$0")/desktop_session.sh"
XDG_RUNTIME_DIR=$work QT_QPA_PLATFORM=xcb "$@"
