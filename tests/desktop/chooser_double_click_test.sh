#!/usr/bin/env bash
# On a real X display with a window manager (Xvfb, openbox, xdotool): a double click on a row of
# the track chooser's dropped list chooses that row with its first click; its second click, where
# the list lay over the player's Close button, does not end the player. A click of its own on
# Close, later, does. And the dropped list keeps to the template's height.
# Usage: chooser_double_click_test.sh ONDELLE
set -euo pipefail
ondelle=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"

run="$work/run"
mkdir -p "$run/config/Hollowmere"
sox -n -r 8000 -c 1 -b 16 "$work/tone.wav" synth 0.5 sine 440
for i in $(seq 30); do echo "$work/tone.wav"; done > "$run/default.alb"
: > "$run/default.dic"
# Low on the screen, so that the list drops upwards, over the top of the player and its Close.
printf '[Settings]\nWindowX=300\nWindowY=640\n' > "$run/config/Hollowmere/Ondelle.conf"
cd "$run"
XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run" ONDELLE_AUDIO_OUT=null "$ondelle" --new-instance >"$run/log" 2>&1 &
player=$!
pids+=($player)
window=$(wait_for_window '^Ondelle$') || { cat "$run/log"; fail "no player window"; }
sleep 0.5
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p; s/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' | paste -sd' '; }
read -r x y _ _ < <(geometry "$window")

# The player's own windows other than its face: the chooser, then its dropped list.
others() {
    for w in $(xdotool search --onlyvisible --pid "$player" 2>/dev/null); do
        [ "$w" = "$window" ] && continue
        read -r _ _ ww wh < <(geometry "$w")
        [ "$ww" -gt 1 ] && [ "$wh" -gt 1 ] && [ "$ww" != 266 ] && echo "$w $ww $wh"
    done
}
# A click on the text display opens the chooser.
xdotool mousemove --sync $((x + 130)) $((y + 36)) click 1
chooser=""
for _ in $(seq 30); do
    chooser=$(others | awk '$3 < 60 {print $1}' | head -1)
    [ -n "$chooser" ] && break
    sleep 0.1
done
[ -n "$chooser" ] || fail "a click on the text display opened no chooser"
read -r cx cy cw ch < <(geometry "$chooser")
# A click on its box drops the list.
xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2)) click 1
list=""
for _ in $(seq 30); do
    list=$(others | awk '$3 >= 60 {print $1 " " $3}' | head -1)
    [ -n "$list" ] && break
    sleep 0.1
done
[ -n "$list" ] || fail "a click on the chooser's box dropped no list"
read -r list_window list_height <<<"$list"
read -r lx ly _ _ < <(geometry "$list_window")
# 184 x 143 dialog units with the box: far from the screen's 768 pixels.
[ "$list_height" -le 300 ] || fail "the dropped list is $list_height pixels high"
close_x=$((x + 254)) close_y=$((y + 11))
[ "$ly" -le "$close_y" ] && [ "$((ly + list_height))" -gt "$close_y" ] || fail "the list does not lie over Close (list at $lx,$ly)"
sleep 0.5  # a click just after the list dropped is the click that dropped it

# The double click, on a row that lies over Close.
xdotool mousemove --sync "$close_x" "$close_y" click --repeat 2 --delay 80 1
sleep 1
kill -0 "$player" 2>/dev/null || { cat "$run/log"; fail "the second click of the double click closed the player"; }
[ -z "$(others)" ] || fail "the first click did not close the chooser"

# A click of its own on Close ends the player.
xdotool click 1
for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
kill -0 "$player" 2>/dev/null && fail "a later click on Close did not end the player"
echo "ok: the chooser's closing double click stayed in the chooser; the list is $list_height pixels high"
