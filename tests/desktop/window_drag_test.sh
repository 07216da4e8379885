#!/usr/bin/env bash
# On a real X display with a window manager (Xvfb, openbox, xdotool): dragging the player's face
# moves its window with the pointer, and the Close button stores where it went; at scale 1 and at
# scale 2, where the window is twice as large on the screen.
# Usage: window_drag_test.sh ONDELLE
set -euo pipefail
ondelle=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"

# One run of the player at a scale: device pixels on the screen, skin pixels in the profile.
run_at_scale() {
    local scale=$1 run="$work/scale$1"
    mkdir -p "$run"
    cd "$run"
    : > default.alb
    : > default.dic
    QT_SCALE_FACTOR=$scale XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run" ONDELLE_AUDIO_OUT=null \
        "$ondelle" --new-instance >"$run/log" 2>&1 &
    local player=$!
    pids+=($player)
    local window
    window=$(wait_for_window '^Ondelle$') || { cat "$run/log"; fail "no player window"; }
    sleep 0.5
    place() { xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p'; }
    local x0 y0 x1 y1
    read -r x0 y0 < <(place)
    [ "$x0 $y0" = "$((10 * scale)) $((10 * scale))" ] || fail "first run at scale $scale places the window at $x0,$y0"

    # Press on the LCD panel (client 40,70 is the window's pixel 41,71) and drag by 100,60 in steps.
    # The player reads the pointer when it handles the press, as the window system's cursor
    # position: hold still a moment first, as a hand does, or a busy machine sees the press late.
    xdotool mousemove --sync $((x0 + 41 * scale)) $((y0 + 71 * scale)) mousedown 1
    sleep 0.5
    for step in 1 2 3 4 5; do
        xdotool mousemove --sync $((x0 + 41 * scale + step * 20)) $((y0 + 71 * scale + step * 12))
        sleep 0.05
    done
    xdotool mouseup 1
    # The window system moves the window when it gets to it.
    for _ in $(seq 30); do
        read -r x1 y1 < <(place)
        [ "$x1 $y1" = "$((x0 + 100)) $((y0 + 60))" ] && break
        sleep 0.1
    done
    [ "$x1 $y1" = "$((x0 + 100)) $((y0 + 60))" ] || fail "at scale $scale, dragged by 100,60 the window is at $x1,$y1"

    # The Close button, the small cross at client 250..256, 7..13.
    xdotool mousemove --sync $((x1 + 254 * scale)) $((y1 + 11 * scale)) click 1
    for _ in $(seq 50); do kill -0 "$player" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$player" 2>/dev/null && fail "at scale $scale, Close did not end the player"
    local conf="$run/config/Hollowmere/Ondelle.conf"
    grep -qx "WindowX=$((x1 / scale))" "$conf" || fail "at scale $scale, WindowX stored: $(grep WindowX "$conf")"
    grep -qx "WindowY=$((y1 / scale))" "$conf" || fail "at scale $scale, WindowY stored: $(grep WindowY "$conf")"
    echo "scale $scale: window dragged from $x0,$y0 to $x1,$y1 on the screen, stored as $((x1 / scale)),$((y1 / scale))"
}

run_at_scale 1
run_at_scale 2
