#!/usr/bin/env bash
# pravik's saves on a real X display with a window manager (Xvfb, openbox): another program's save
# between the drop and Save, a file renamed over the open one, a 40,000-character name. The
# tagger suite's own tests of them, run on the window system instead of offscreen.
# Usage: tagger_display_test.sh TAGGER_TESTS
set -euo pipefail
tests=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"

XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=xcb "$tests" \
    --gtest_filter='TaggerWindow.SaveKeepsWhatAnotherProgramSavedSinceTheDrop:TaggerWindow.SaveIntoAFileRenamedOverTheOpenOneIsRefusedAndTheNewFileOffered:TaggerWindow.ALongTextKeepsEveryByteThroughASaveOfAnotherBox' \
    || fail "pravik's saves on the X display"
