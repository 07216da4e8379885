#!/usr/bin/env bash
# On a real X display with a window manager (Xvfb, openbox, xdotool): a folder tree dragged from
# another program onto the player opens the Playlist Editor with every file below it, names that
# are not UTF-8 as their bytes; a second
# drag onto the open editor adds a file; OK stores them all and the player lives on.
# Usage: folder_drop_test.sh ONDELLE DRAG_SOURCE
set -euo pipefail
ondelle=$(realpath "$1")
drag_source=$(realpath "$2")
. "$(dirname "$0")/desktop_session.sh"

# Drags the paths from a program of its own onto the screen point (X, Y).
drag() {
    local x=$1 y=$2; shift 2
    "$drag_source" 900 650 "$@" >/dev/null 2>&1 &
    local source=$!
    pids+=($source)
    wait_for_window '^drag source$' >/dev/null || fail "no drag source"
    xdotool mousemove --sync 920 670 mousedown 1
    sleep 0.3
    for step in 1 2 3 4; do
        xdotool mousemove --sync $((920 + (x - 920) * step / 4)) $((670 + (y - 670) * step / 4))
        sleep 0.15
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 0.8
    kill "$source" 2>/dev/null || true
}

run="$work/run"
mkdir -p "$run" "$work/music/disc 1/extra" "$work/music/disc 2" "$work/more"
for file in "disc 1/a.wav" "disc 1/extra/b.mp3" "disc 2/c.wav" "disc 2/.hidden"; do : > "$work/music/$file"; done
# Two names that are not UTF-8 (Latin-1), a file and a folder, dragged as such: stored as the
# bytes they are.
latin_file="$work/more/caf"$'\xe9'".wav" latin_folder="$work/more/fran"$'\xe7'"ais"
mkdir -p "$latin_folder"
: > "$latin_file"
: > "$latin_folder/d.wav"
: > "$work/more/Z.wav"
# The album's first track, before and after, is one the media window can open.
sox -n -r 8000 -c 1 -b 16 "$work/aaa.wav" synth 0.5 sine 440
echo "$work/aaa.wav" > "$run/default.alb"
: > "$run/default.dic"
cd "$run"
XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run" ONDELLE_AUDIO_OUT=null "$ondelle" --new-instance >"$run/log" 2>&1 &
player=$!
pids+=($player)
window=$(wait_for_window '^Ondelle$') || { cat "$run/log"; fail "no player window"; }
sleep 0.5
read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')

drag $((x + 40)) $((y + 70)) "$work/music"
editor=$(wait_for_window '^Playlist Editor$') || fail "the drop opened no Playlist Editor"
read -r ex ey < <(xdotool getwindowgeometry "$editor" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
drag $((ex + 200)) $((ey + 150)) "$work/more/Z.wav" "$work/music/disc 2/c.wav" "$latin_file" "$latin_folder"
kill -0 "$player" 2>/dev/null || { cat "$run/log"; fail "the player ended during the second drop"; }
# OK has the focus.
xdotool windowactivate --sync "$editor" key Return
for _ in $(seq 30); do xdotool search --onlyvisible --name '^Playlist Editor$' >/dev/null 2>&1 || break; sleep 0.1; done

expected=$(printf '%s\r\n' "$work/more/Z.wav" "$work/music/disc 1/a.wav" "$work/music/disc 1/extra/b.mp3" \
    "$work/music/disc 2/.hidden" "$work/music/disc 2/c.wav" "$latin_file" "$latin_folder/d.wav" \
    "$work/aaa.wav" | LC_ALL=C sort -f)
[ "$(LC_ALL=C sort -f "$run/default.alb")" = "$expected" ] || { cat -A "$run/default.alb"; fail "the album is not the old track and every dropped file"; }
sleep 0.5
kill -0 "$player" 2>/dev/null || { cat "$run/log"; fail "the player ended after OK"; }
echo "ok: the dropped tree reached the Playlist Editor and the album"
