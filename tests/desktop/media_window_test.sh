#!/usr/bin/env bash
# On a real X display with a window manager (Xvfb, openbox, xdotool): a first run puts the media
# window just below the face, not over it; showing a video leaves the keys and the focus with the
# player; and the player's keys work in the media window too.
# Usage: media_window_test.sh ONDELLE
set -euo pipefail
ondelle=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"

cd "$work"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=10:duration=30 -pix_fmt yuv420p clip.mp4
sox -n -r 44100 -c 2 -b 16 tone.wav synth 30 sine 440
printf '%s\n%s\n' "$work/clip.mp4" "$work/tone.wav" > default.alb
: > default.dic
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" ONDELLE_AUDIO_OUT=null "$ondelle" --new-instance >"$work/log" 2>&1 &
player=$!
pids+=($player)
face=$(wait_for_window '^Ondelle$') || { cat "$work/log"; fail "no player window"; }
geometry() { xdotool getwindowgeometry "$1" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
# The media window: the player's other window that shows, once the video has opened.
media=
for _ in $(seq 100); do
    for window in $(xdotool search --onlyvisible --pid "$player" 2>/dev/null); do
        [ "$window" != "$face" ] && media=$window
    done
    [ -n "$media" ] && break
    sleep 0.1
done
[ -n "$media" ] || { cat "$work/log"; fail "the video did not show the media window"; }
sleep 0.5
read -r fx fy < <(geometry "$face")
read -r mx my < <(geometry "$media")
[ "$my" -ge $((fy + 114)) ] || fail "first run: the media window at $mx,$my covers the face at $fx,$fy"
[ "$mx" -ge "$fx" ] && [ "$mx" -le $((fx + 8)) ] || fail "first run: the media window at $mx,$my is not below the face at $fx,$fy"
echo "first run: face at $fx,$fy, media window below it at $mx,$my"

# Keys go to the face still: X plays, and the knob leaves the start.
[ "$(xdotool getactivewindow)" = "$face" ] || fail "showing the video took the focus from the face"
xdotool key x
sleep 1.5

# In the media window, the player's keys: B is Next, to the WAV, which hides the media window.
xdotool windowactivate --sync "$media"
[ "$(xdotool getactivewindow)" = "$media" ] || fail "could not activate the media window"
xdotool key b
for _ in $(seq 50); do
    xdotool search --onlyvisible --pid "$player" 2>/dev/null | grep -qx "$media" || break
    sleep 0.1
done
xdotool search --onlyvisible --pid "$player" 2>/dev/null | grep -qx "$media" && fail "B in the media window did not go to the next track"
echo "keys: with the video shown the face kept the focus; B in the media window went to the next track"
