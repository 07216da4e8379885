#!/usr/bin/env bash
# 100 presses of Next on the player a user runs, on a real X display, over a 1,000-entry album in
# which every fourth entry is a video, five rounds. Targets: 100 Next within 5 s, no single change
# of track holding the window more than 0.1 s; the player's memory flat after the first round.
# Usage: bench/next_presses.sh BUILD_DIR
set -euo pipefail
build=$(realpath "${1:?usage: bench/next_presses.sh BUILD_DIR}")
ondelle=$build/player/ondelle
client=$build/bench/bench_next_presses
script=bench/next_presses.sh
. "$(dirname "$0")/on_x_session.sh"
need_built "$ondelle" "$client"
start_on_x_session ondelle-next
work=$tmp

cd "$work"
ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25:duration=20 -f lavfi -i sine=duration=20 \
  -c:v mpeg4 -c:a aac -shortest clip.mp4
sox -n -r 44100 -c 2 -b 16 tone.wav synth 20 sine 440
mkdir tracks
for i in $(seq -w 0 999); do
  if [ $((10#$i % 4)) -eq 3 ]; then ln clip.mp4 "tracks/$i.mp4"; else ln tone.wav "tracks/$i.wav"; fi
done
ls -d "$work"/tracks/* > default.alb
: > default.dic

export XDG_CONFIG_HOME=$work/config ONDELLE_AUDIO_OUT=null
QT_QPA_PLATFORM=xcb "$ondelle" >"$work/log" 2>&1 &
player=$!
pids+=("$player")
status=0
echo "=== Next pressed back to back, then 40 ms apart (a media key held)"
"$client" 100 5 0 "$player" || status=1
"$client" 100 5 40 "$player" || status=1
kill -0 "$player" 2>/dev/null || { cat "$work/log"; echo "bench/next_presses.sh: the player died" >&2; exit 1; }
[ "$status" -eq 0 ] || echo "bench/next_presses.sh: a target was missed (100 Next within 5 s, none over 0.1 s, memory flat)" >&2
exit "$status"
