#!/usr/bin/env bash
# On a real X display with a window manager (Xvfb, openbox, xdotool): in the Mapping Dictionary
# Editor, keys move the file-name list and the friendly-name list shows the same rows, its
# selected row beside the other's (read off the screen: the two selection bands lie level), for
# Down after Tab, End, Page Up, Home and type-ahead; a name typed ahead with a space in it does
# not open the entry editor; and a double click on the friendly name beside a file retypes that
# file's name.
# Usage: dictionary_keys_test.sh ONDELLE
set -euo pipefail
ondelle=$(realpath "$1")
. "$(dirname "$0")/desktop_session.sh"
command -v import >/dev/null || fail "import (ImageMagick) is missing: scripts/deps.sh test installs it"

run="$work/run"
mkdir -p "$run"
: > "$run/default.alb"
for i in $(seq 1000 1999); do printf 'f%d.wav\r\nName %d\r\n' "$i" "$i"; done > "$run/default.dic"
cd "$run"
XDG_CONFIG_HOME="$run/config" XDG_RUNTIME_DIR="$run" ONDELLE_AUDIO_OUT=null "$ondelle" --new-instance >"$run/log" 2>&1 &
player=$!
pids+=($player)
window=$(wait_for_window '^Ondelle$') || { cat "$run/log"; fail "no player window"; }
sleep 0.5
read -r x y < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
# The dictionary button.
xdotool mousemove --sync $((x + 140)) $((y + 58)) click 1
editor=$(wait_for_window '^Mapping Dictionary Editor$') || fail "no dictionary editor"
sleep 0.5
info=$(xwininfo -id "$editor")
ex=$(sed -n 's/.*Absolute upper-left X: *\([0-9-]*\).*/\1/p' <<<"$info")
ey=$(sed -n 's/.*Absolute upper-left Y: *\([0-9-]*\).*/\1/p' <<<"$info")
ew=$(sed -n 's/.*Width: *\([0-9]*\).*/\1/p' <<<"$info")
eh=$(sed -n 's/.*Height: *\([0-9]*\).*/\1/p' <<<"$info")
# The two lists in dialog units of the 341 x 223 template: x 2..170 and 171..339, y 12..204. A
# column through each, right of the texts, and the rows between the lists' frames.
file_x=$((ex + ew * 103 / 341)) friendly_x=$((ex + ew * 272 / 341))
top=$((ey + eh * 13 / 223)) height=$((eh * 190 / 223))

# The first and last screen rows of the selection band in the column at x.
band() {
    import -window root -crop "1x${height}+$1+${top}" -depth 8 txt:- 2>/dev/null |
        awk -F'[(),: ]+' -v top="$top" 'NR > 1 && $3 < 128 && $5 > 160 { if (first == "") first = $2; last = $2 }
            END { if (first == "") print "none"; else print first + top, last + top }'
}
level() {
    sleep 0.4
    local left right
    left=$(band "$file_x")
    right=$(band "$friendly_x")
    [ "$left" != none ] || fail "$1: no row selected in the file names"
    [ "$left" = "$right" ] || fail "$1: the file names' selection at rows $left, the friendly names' at $right"
    echo "$1: both selections at screen rows $left"
}

xdotool key --window "$editor" Tab Tab Down
level "Tab into the file names, then Down"
first=$(band "$file_x")
[ "${first%% *}" -le $((top + 4)) ] || fail "Down after Tab selected a row below the first (at $first)"
xdotool key End
level "End"
xdotool key Prior
level "Page Up"
xdotool key Home
level "Home"
[ "$(band "$file_x")" = "$first" ] || fail "Home did not select the first row"
xdotool type --delay 60 f17
level "type-ahead f17"

# In the friendly names: type-ahead through a space, which does not open the entry editor.
xdotool key Tab
xdotool type --delay 60 "name 15"
level "type-ahead \"name 15\""
sleep 0.3
xdotool search --onlyvisible --name '^Edit Entry$' >/dev/null 2>&1 && fail "the space in the name typed ahead opened the entry editor"

# A double click on the friendly name level with the file's: retyped, then OK.
read -r a b < <(band "$friendly_x")
xdotool mousemove --sync "$friendly_x" $(((a + b) / 2)) click --repeat 2 --delay 80 1
entry=$(wait_for_window '^Edit Entry$') || fail "the double click opened no entry editor"
xdotool key --window "$entry" ctrl+a
xdotool type --delay 20 Retyped
xdotool key Return
for _ in $(seq 30); do xdotool search --onlyvisible --name '^Edit Entry$' >/dev/null 2>&1 || break; sleep 0.1; done
# From the friendly names, Tab goes to Delete, Sort, then OK.
xdotool key Tab Tab Tab Return
for _ in $(seq 30); do xdotool search --onlyvisible --name '^Mapping Dictionary Editor$' >/dev/null 2>&1 || break; sleep 0.1; done
grep -q $'^f1500.wav\r$' "$run/default.dic" || fail "default.dic lost f1500.wav"
[ "$(grep -A1 $'^f1500.wav\r$' "$run/default.dic" | tail -1)" = $'Retyped\r' ] ||
    fail "the name beside f1500.wav is $(grep -A1 $'^f1500.wav\r$' "$run/default.dic" | tail -1 | cat -A), and Retyped is beside $(grep -B1 $'^Retyped\r$' "$run/default.dic" | head -1)"
[ "$(wc -l < "$run/default.dic")" = 2000 ] || fail "default.dic has $(wc -l < "$run/default.dic") lines"
echo "ok: the two lists stayed level under the keys, and the name beside f1500.wav was the one retyped"
