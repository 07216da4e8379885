#!/usr/bin/env bash
# pravik's saves on a real X display with a window manager (Xvfb, openbox): another program's save
# between the drop and Save, a file renamed over the open one, a 40,000-character name. The
# tagger suite's own tests of them, run on the window system instead of offscreen.
# Usage: tagger_display_test.sh TAGGER_TESTS
set -euo pipefail
tests=$(realpath "$1")
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

. "$(dirname "$0")/../../scripts/x_display.sh"
start_x_display "$work" 1024x768 || fail "no X display with a window manager"

XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$tests" \
    --gtest_filter='TaggerWindow.SaveKeepsWhatAnotherProgramSavedSinceTheDrop:TaggerWindow.SaveIntoAFileRenamedOverTheOpenOneIsRefusedAndTheNewFileOffered:TaggerWindow.ALongTextKeepsEveryByteThroughASaveOfAnotherBox' \
    || fail "pravik's saves on the X display"
