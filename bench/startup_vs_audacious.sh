#!/usr/bin/env bash
# The player's first click against Audacious showing its window, with the same 10,000 tracks, on
# one X display (Xvfb with openbox) in one run. Audacious is given the tracks on its command line;
# the player finds them in its album. Target: the player answers within 300 ms and no later than
# Audacious shows its window. Exits 1 when it does not.
# Usage: bench/startup_vs_audacious.sh BUILD_DIR [TRACKS [ROUNDS]]
set -euo pipefail

build=$(realpath "${1:?usage: bench/startup_vs_audacious.sh BUILD_DIR [TRACKS [ROUNDS]]}")
tracks=${2:-10000}
rounds=${3:-5}
for tool in Xvfb openbox xdotool xdpyinfo xprop audacious; do
  command -v "$tool" >/dev/null || { echo "startup_vs_audacious.sh: $tool is missing (scripts/deps.sh bench)" >&2; exit 2; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ondelle-startup-XXXXXX")
pids=()
cleanup() { kill "${pids[@]}" 2>/dev/null || true; rm -rf "$tmp"; }
trap cleanup EXIT

. "$(dirname "$0")/../scripts/x_display.sh"
start_x_display "$tmp" 1280x800 || { echo "startup_vs_audacious.sh: no X display came up" >&2; exit 2; }

# The same generator as the player's benchmark: the same names, sizes and tags.
"$build/bench/bench_make_collection" "$tmp/music" "$tracks" >/dev/null
files=("$tmp"/music/*.wav)

now_ms() { date +%s%3N; }
audacious_times=()
for round in $(seq 0 "$rounds"); do
  export XDG_CONFIG_HOME=$tmp/audacious-config-$round   # a first start each time, as the player's
  start=$(now_ms)
  audacious "${files[@]}" >/dev/null 2>&1 & pid=$!
  until xdotool search --onlyvisible --name 'Audacious$' >/dev/null 2>&1; do
    sleep 0.005
    kill -0 "$pid" 2>/dev/null || { echo "startup_vs_audacious.sh: audacious ended" >&2; exit 2; }
  done
  shown=$(( $(now_ms) - start ))
  kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  [ "$round" -gt 0 ] && audacious_times+=("$shown")   # the first start warms the caches
done
unset XDG_CONFIG_HOME
audacious_ms=$(printf '%s\n' "${audacious_times[@]}" | sort -n | sed -n "$(( (${#audacious_times[@]} + 1) / 2 ))p")

ours=$(ONDELLE_AUDIO_OUT=null "$build/bench/bench_player_startup" "$tracks" "$rounds" 2>/dev/null || true)
echo "$ours"
ours_ms=$(sed -n 's/.*starts): \([0-9.]*\) ms.*/\1/p' <<<"$ours")
[ -n "$ours_ms" ] || { echo "startup_vs_audacious.sh: the player did not answer" >&2; exit 1; }
echo "Audacious shows its window, $tracks tracks on its command line, X display (median of $rounds starts): ${audacious_ms} ms"
echo "  (all: ${audacious_times[*]} ms)"
if awk -v a="$ours_ms" -v b="$audacious_ms" 'BEGIN { exit !(a > 300 || a > b) }'; then
  echo "startup_vs_audacious.sh: the player answered in ${ours_ms} ms; target: at most 300 ms and no later than Audacious (${audacious_ms} ms)" >&2
  exit 1
fi
echo "  the player's first click ${ours_ms} ms, Audacious's window ${audacious_ms} ms: target met"
