#!/usr/bin/env bash
# The player a user runs, on a real X display with a window manager (Xvfb with openbox), driven
# with XTest as a user would; the figures that stand for what a user meets:
#   1. touched, then left alone (the pointer over buttons, an option pressed twice, Play and Stop
#      by key, the pointer gone): CPU ticks in the next 5 s, at scale 1 and 2 (target: at most 5);
#   2. a 20 s WAV played with the face shown and the pointer resting on it, against
#      `mpv --no-video --ao=null` on the same file, run in turn (target: at most 1.2x, medians);
#   3. start-up: a click on Close sent the moment the window manager maps the window, the time
#      until the window is gone, against a bare Qt window that closes on a click, run in turn:
#      10,000 tracks (target: at most 2x the bare window), 100,000 tracks (target: at most
#      300 ms), 10,000 tracks with cold caches (target: at most 600 ms; root only).
# The player's audio goes to the null output, as mpv's does here. Exits 1 when a target is missed.
# Usage: bench/player_on_x.sh BUILD_DIR [ROUNDS]
set -euo pipefail

build=$(realpath "${1:?usage: bench/player_on_x.sh BUILD_DIR [ROUNDS]}")
rounds=${2:-5}
ondelle=$build/player/ondelle
first_click=$build/bench/bench_first_click
bare=$build/bench/bench_bare_window
make_collection=$build/bench/bench_make_collection
script=player_on_x.sh
. "$(dirname "$0")/on_x_session.sh"
need_built "$ondelle" "$first_click" "$bare" "$make_collection"
need_tools Xvfb openbox xdotool xdpyinfo xprop import dbus-daemon mpv sox /usr/bin/time
start_on_x_session ondelle-on-x
export ONDELLE_AUDIO_OUT=null
status=0
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }  # user + system, in 1/100 s
hz=$(getconf CLK_TCK)

sox -n -r 44100 -c 2 -b 16 "$tmp/tone20.wav" synth 20 sine 440
mkdir -p "$tmp/one"
echo "$tmp/tone20.wav" >"$tmp/one/default.alb"
: >"$tmp/one/default.dic"

# Starts the player in the folder $1 with the profile folder $2 at scale $3; sets player, X, Y.
start_player() {
  (cd "$1" && XDG_CONFIG_HOME=$2 QT_SCALE_FACTOR=$3 exec "$ondelle" >"$tmp/player.log" 2>&1) &
  player=$!
  pids+=("$player")
  local wid=""
  for _ in $(seq 200); do
    wid=$(xdotool search --onlyvisible --pid "$player" 2>/dev/null | head -1) && [ -n "$wid" ] && break
    sleep 0.05
  done
  [ -n "$wid" ] || { echo "player_on_x.sh: the player showed no window" >&2; cat "$tmp/player.log" >&2; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  sleep 0.5  # the engine and the first track
}
stop_player() { kill "$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; }
# The pointer to (x, y) of the face, in skin pixels.
at() { xdotool mousemove $((X + $1 * scale)) $((Y + $2 * scale)); }
# Skin pixels of the window (the client rectangles of the buttons, one in for the border).
play=(144 94) stop=(219 94) next=(190 94) loop=(187 59) about=(227 59) help=(246 59) lcd=(30 90)
# The button whose glyph's middle is at these skin pixels shows its lit (orange) image: the keys
# and clicks reached the player, so that what is timed is what was meant.
lit() {
  import -window root -crop "1x1+$((X + $1 * scale))+$((Y + $2 * scale))" txt:- 2>/dev/null | grep -q 'srgb(252,132,4)' ||
    { echo "player_on_x.sh: the button at ($1, $2) is not lit; the player missed a key or a click" >&2; exit 1; }
}

echo "=== The player touched, then left alone: CPU in the next 5 s (target: at most 5 ticks)"
idle_failed=0
for scale in 1 2; do
  results=()
  for round in $(seq "$rounds"); do
    start_player "$tmp/one" "$tmp/config-idle-$scale-$round" "$scale"
    for button in play stop next loop about help; do
      eval "at \${$button[0]} \${$button[1]}"
      sleep 0.15
    done
    at "${loop[@]}"; xdotool click 1; sleep 0.2; xdotool click 1; sleep 0.2
    at "${lcd[@]}"; xdotool click 1; sleep 0.2   # the face takes the keys
    xdotool key x; sleep 0.5; lit "${play[@]}"
    xdotool key v; sleep 0.3; lit "${stop[@]}"
    xdotool mousemove 1270 790
    sleep 1
    before=$(ticks "$player"); sleep 5; after=$(ticks "$player")
    results+=($((after - before)))
    stop_player
  done
  worst=$(printf '%s\n' "${results[@]}" | sort -n | tail -1)
  echo "  scale $scale: ${results[*]} ticks in 5 s over $rounds runs (median $(median "${results[@]}"), most $worst)"
  [ "$worst" -le 5 ] || idle_failed=1
done
if [ "$idle_failed" -ne 0 ]; then echo "player_on_x.sh: the player is not idle once left alone" >&2; status=1; fi

echo
echo "=== A 20 s WAV played with the face shown and the pointer on it, against mpv --no-video --ao=null"
# Continuous off: the player stops at the track's end, as mpv does.
mkdir -p "$tmp/config-play/Hollowmere"
printf '[Settings]\nOptionContinuous=0\n' >"$tmp/config-play/Hollowmere/Ondelle.conf"
ours=() theirs=()
for round in $(seq 3); do
  cp -r "$tmp/config-play" "$tmp/config-play-$round"
  scale=1
  start_player "$tmp/one" "$tmp/config-play-$round" 1
  at "${lcd[@]}"; xdotool click 1; sleep 0.1
  at "${play[@]}"   # resting on the Play button
  xdotool key x
  sleep 1; lit "${play[@]}"
  sleep 20
  ours+=("$(awk -v t="$(ticks "$player")" -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }')")
  stop_player
  /usr/bin/time -f '%U %S' -o "$tmp/mpv.cpu" mpv --no-config --no-video --ao=null --really-quiet "$tmp/tone20.wav" >/dev/null 2>&1
  theirs+=("$(awk '{ printf "%.2f", $1 + $2 }' "$tmp/mpv.cpu")")
  echo "  run $round: the player ${ours[-1]} s, mpv ${theirs[-1]} s"
done
play_ours=$(median "${ours[@]}"); play_mpv=$(median "${theirs[@]}")
play_ratio=$(awk -v a="$play_ours" -v b="$play_mpv" 'BEGIN { printf "%.2f", a / b }')
echo "  median: the player ${play_ours} s, mpv ${play_mpv} s: ${play_ratio}x (target: at most 1.2x)"
if awk -v r="$play_ratio" 'BEGIN { exit !(r > 1.2) }'; then
  echo "player_on_x.sh: playing costs ${play_ratio}x mpv's CPU (target 1.2x)" >&2; status=1
fi

echo
echo "=== Start-up: Close clicked the moment the window is mapped, until the window is gone"
# The machine may be shared: the load it ran under goes with the figures.
echo "  load average before: $(cut -d" " -f1-3 /proc/loadavg)"
"$make_collection" "$tmp/music10k" 10000 >/dev/null
"$make_collection" "$tmp/music100k" 100000 --short >/dev/null
for n in 10k 100k; do
  mkdir -p "$tmp/album$n"
  find "$tmp/music$n" -name '*.wav' | sort >"$tmp/album$n/default.alb"
  : >"$tmp/album$n/default.dic"
done
export XDG_CONFIG_HOME=$tmp/config-start
close=(254 11)  # the Close button, in the window's pixels
gone() { sed -n "s/^$1 *gone *\([0-9.]*\) ms.*/\1/p" "$2"; }
"$first_click" "$rounds" "$tmp/start10k.csv" "${close[@]}" bare "$tmp" "$bare" -- ondelle "$tmp/album10k" "$ondelle" |
  tee "$tmp/start10k.out" | sed 's/^/  10,000 tracks: /' || status=1
"$first_click" "$rounds" "$tmp/start100k.csv" "${close[@]}" bare "$tmp" "$bare" -- ondelle "$tmp/album100k" "$ondelle" |
  tee "$tmp/start100k.out" | sed 's/^/  100,000 tracks: /' || status=1
ratio10k=$(awk -v a="$(gone ondelle "$tmp/start10k.out")" -v b="$(gone bare "$tmp/start10k.out")" 'BEGIN { printf "%.2f", a / b }')
gone100k=$(gone ondelle "$tmp/start100k.out")
echo "  10,000 tracks: ${ratio10k}x the bare window (target: at most 2x; moonshot 1.25x)"
echo "  100,000 tracks: ${gone100k} ms (target: at most 300 ms)"
awk -v r="$ratio10k" 'BEGIN { exit !(r > 2) }' && { echo "player_on_x.sh: start-up at 10,000 tracks is ${ratio10k}x the bare window" >&2; status=1; }
awk -v g="$gone100k" 'BEGIN { exit !(g > 300) }' && { echo "player_on_x.sh: start-up at 100,000 tracks takes ${gone100k} ms" >&2; status=1; }
if [ -w /proc/sys/vm/drop_caches ]; then
  "$first_click" "$rounds" "$tmp/cold.csv" "${close[@]}" --cold bare "$tmp" "$bare" -- ondelle "$tmp/album10k" "$ondelle" |
    tee "$tmp/cold.out" | sed 's/^/  10,000 tracks, cold: /' || status=1
  gone_cold=$(gone ondelle "$tmp/cold.out")
  echo "  10,000 tracks with cold caches: ${gone_cold} ms (target: at most 600 ms)"
  awk -v g="$gone_cold" 'BEGIN { exit !(g > 600) }' && { echo "player_on_x.sh: a cold start at 10,000 tracks takes ${gone_cold} ms" >&2; status=1; }
else
  echo "  10,000 tracks with cold caches: not measured (dropping the page cache needs root)"
fi
echo "  load average after: $(cut -d" " -f1-3 /proc/loadavg)"
exit "$status"
