#!/usr/bin/env bash
# Runs the benchmarks of a Release build: WaveInfo against TagLib in one process, the cost of a
# 1 MiB chunk before the audio, the reads of a parse and a save at 1 MiB to 3 GiB, then
# `wavtag FILE...` over 1,000 files against the floor of open, two reads and close of the same
# files (target: at most 1.25x) and against a TagLib program (target: faster), the three run in
# turn; RebuildTitles over 10,000 tracks against opening and reading each once (target: at most
# 2x); the player a user runs, on a real X display (bench/player_on_x.sh): idle once touched and
# left alone, a 20 s WAV played against mpv, start-up to a click on Close against a bare Qt
# window at 10,000 and 100,000 tracks and with cold caches; the editors of the player on a real
# X display (bench/editors_on_x.sh): a real drop of a 20,000-file folder tree against `find`
# (target: at most 3x), and the longest freeze of the window during each action on 100,000 rows
# (target: at most 200 ms); Next pressed 100 times on the player
# over a mixed album of 1,000 entries on a real display (target: within 5 s, no change of track
# holding the window 0.1 s, memory flat). Beside them, as components and not the figures: the
# media window alone playing and idle, the player's first click offscreen and against
# Audacious, and the editors in process and offscreen (bench_editors: the drop against find,
# Sort's order and growth, 100,000-row lists, Delete in them, a drop onto them). Exits 1 when a
# target is missed or a program misreads the files.
# Usage: bench/run.sh BUILD_DIR       (extra Google Benchmark flags: BENCH_ARGS="...")
set -euo pipefail

build=${1:?usage: bench/run.sh BUILD_DIR}
bench_dir=$(cd "$(dirname "$0")" && pwd)
bench_bin=$build/bench/bench_wavemeta
make_collection=$build/bench/bench_make_collection
taglib_tags=$build/bench/taglib_tags
read_floor=$build/bench/bench_read_floor
interleaved=$build/bench/bench_interleaved
wavtag=$build/wavtag/wavtag
media_play=$build/bench/bench_media_play
for bin in "$bench_bin" "$make_collection" "$taglib_tags" "$read_floor" "$interleaved" "$wavtag" "$media_play"; do
  [ -x "$bin" ] || { echo "bench/run.sh: $bin is missing; build $build first" >&2; exit 2; }
done
for tool in mpv sox /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is missing (scripts/deps.sh bench)" >&2; exit 2; }
done
# Relative paths below are run from another folder.
build_abs=$(realpath "$build")
bench_bin=$(realpath "$bench_bin"); make_collection=$(realpath "$make_collection")
taglib_tags=$(realpath "$taglib_tags"); read_floor=$(realpath "$read_floor"); interleaved=$(realpath "$interleaved"); wavtag=$(realpath "$wavtag"); media_play=$(realpath "$media_play")

tmp=$(mktemp -d "${TMPDIR:-/tmp}/ondelle-bench-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0

echo "=== In process: WaveInfo and TagLib over the same files"
# shellcheck disable=SC2086  # BENCH_ARGS is a list of flags
"$bench_bin" ${BENCH_ARGS:-} | tee "$tmp/in-process.out" || status=1

echo
echo "=== Process level: wavtag FILE... against taglib_tags FILE..., 1,000 files per call"
"$make_collection" "$tmp/collection" 1000
cd "$tmp/collection"
files=(*.wav)

# Both programs must print every title the files hold, or the timings compare unequal work.
"$taglib_tags" "${files[@]}" >"$tmp/taglib.out"
"$wavtag" "${files[@]}" >"$tmp/wavtag.out" || { echo "wavtag failed on the collection" >&2; exit 1; }
grep -o 'Title-[0-9]\{4\}' "$tmp/taglib.out" | sort -u >"$tmp/taglib.titles"
grep -o 'Title-[0-9]\{4\}' "$tmp/wavtag.out" | sort -u >"$tmp/wavtag.titles" || true
titles=$(wc -l <"$tmp/taglib.titles")
if [ "$titles" -eq 0 ] || ! cmp -s "$tmp/taglib.titles" "$tmp/wavtag.titles"; then
  echo "wavtag printed $(wc -l <"$tmp/wavtag.titles") of the $titles titles TagLib reads; not timing it" >&2
  exit 1
fi

# Run by run in turn: on a shared machine the load drifts between one batch of runs and the next.
"$interleaved" 300 "$tmp/process.csv" \
  floor "$read_floor" "${files[@]}" -- \
  wavtag "$wavtag" "${files[@]}" -- \
  taglib_tags "$taglib_tags" "${files[@]}" || status=1
floor_ratio=$(awk -F, 'NR > 1 { median[$1] = $4 } END { printf "%.2f", median["wavtag"] / median["floor"] }' "$tmp/process.csv")
taglib_ratio=$(awk -F, 'NR > 1 { median[$1] = $4 } END { printf "%.2f", median["wavtag"] / median["taglib_tags"] }' "$tmp/process.csv")
# The ratios are what the targets are about; the load says how busy the machine was meanwhile.
echo "wavtag: ${floor_ratio}x the floor (target 1.25x), ${taglib_ratio}x the TagLib program; load average $(cut -d' ' -f1-3 /proc/loadavg)"
if awk -v r="$floor_ratio" 'BEGIN { exit !(r > 1.25) }'; then
  echo "bench/run.sh: wavtag takes ${floor_ratio}x the floor of open, two reads and close (target 1.25x)" >&2; status=1
fi
if awk -v r="$taglib_ratio" 'BEGIN { exit !(r >= 1) }'; then
  echo "bench/run.sh: wavtag is not faster than the TagLib program (${taglib_ratio}x)" >&2; status=1
fi

echo
echo "=== Player data files: LookupName at 1k, 10k and 100k entries; loading 100,000 lines"
(cd "$tmp" && QT_QPA_PLATFORM=offscreen "$build_abs/bench/bench_player_stores" ${BENCH_ARGS:-}) || status=1

echo
echo "=== Component: the media window alone, without the face: CPU playing a 20 s WAV against mpv; idle"
sox -n -r 44100 -c 2 -b 16 "$tmp/tone20.wav" synth 20 sine 440
cpu() {  # the command's user + sys seconds
  /usr/bin/time -f '%U %S' -o "$tmp/cpu" "$@" >/dev/null 2>&1 || return 1
  awk '{ printf "%.2f\n", $1 + $2 }' "$tmp/cpu"
}
ours=(); theirs=()
for run in 1 2 3; do
  ours+=("$(ONDELLE_AUDIO_OUT=null QT_QPA_PLATFORM=offscreen cpu "$media_play" play "$tmp/tone20.wav")") || status=1
  theirs+=("$(cpu mpv --no-config --no-video --ao=null --really-quiet "$tmp/tone20.wav")") || status=1
  echo "  run $run: media window ${ours[-1]} s, mpv ${theirs[-1]} s"
done
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }
media_ours=$(median "${ours[@]}"); media_mpv=$(median "${theirs[@]}")
media_idle=$(ONDELLE_AUDIO_OUT=null QT_QPA_PLATFORM=offscreen "$media_play" idle "$tmp/tone20.wav" 5 2>/dev/null) || status=1
echo "  $media_idle"
media_ratio=$(awk -v a="$media_ours" -v b="$media_mpv" 'BEGIN { printf "%.2f", a / b }')

echo "=== The player: RebuildTitles over 10,000 tracks against opening and reading each file once"
"$build_abs/bench/bench_rebuild_titles" 10000 | tee "$tmp/rebuild.out" || status=1

echo
echo "=== The player a user runs, on a real X display"
"$bench_dir/player_on_x.sh" "$build_abs" | tee "$tmp/on-x.out" || status=1

echo
echo "=== Component: the player's first click answered with a 10,000-track album, offscreen and against Audacious on X"
ONDELLE_AUDIO_OUT=null "$build_abs/bench/bench_player_startup" 10000 7 2>/dev/null | tee "$tmp/startup.out" || true
"$bench_dir/startup_vs_audacious.sh" "$build_abs" 10000 7 | tee -a "$tmp/startup.out" || true

echo
echo "=== The editors of the player a user runs, on a real X display: a drop against find, freezes at 100,000 rows"
"$bench_dir/editors_on_x.sh" "$build_abs" | tee "$tmp/editors-on-x.out" || status=1

echo
echo "=== Component: the editors in process, offscreen: a folder drop against find, Sort, 100,000 rows, Delete"
(cd "$tmp" && QT_QPA_PLATFORM=offscreen "$build_abs/bench/bench_editors" 20000) | tee "$tmp/editors.out" || status=1

echo
echo "=== The player on a real display: Next pressed 100 times over a 1,000-entry album, a video in four"
"$bench_dir/next_presses.sh" "$build_abs" | tee "$tmp/next.out" || status=1

echo
echo "=== Summary"
sed -n '/^In-process tag reading/,$p' "$tmp/in-process.out"
awk -F, -v files="${#files[@]}" '
  NR > 1 { mean[$1] = $2; sd[$1] = $3; median[$1] = $4 }
  END {
    printf "Process level, %d files in one call, the programs run in turn (median of 200 runs each; mean +- sd):\n", files
    for (i = 1; i <= 3; ++i) {
      name = i == 1 ? "floor" : i == 2 ? "wavtag" : "taglib_tags"
      printf "  %-12s %8.2f ms  (%.2f +- %.2f)\n", name, median[name] * 1e3, mean[name] * 1e3, sd[name] * 1e3
    }
    printf "  wavtag / floor (open, two reads, close) = %.2fx (target 1.25x)\n", median["wavtag"] / median["floor"]
    printf "  wavtag / taglib_tags = %.2fx (target below 1)\n", median["wavtag"] / median["taglib_tags"]
  }' "$tmp/process.csv"
echo "The player on a real X display:"
grep -E '^  (scale|median|10,000|100,000)' "$tmp/on-x.out" || true
echo "Component, the media window alone, 20 s WAV (median of 3 runs, user + sys):"
echo "  media window ${media_ours} s, mpv --no-video --ao=null ${media_mpv} s: ${media_ratio}x"
echo "  ${media_idle}"

echo "The editors on a real X display:"
grep -E '^  (A drop|The longest|    )' "$tmp/editors-on-x.out" || true
cat "$tmp/rebuild.out" "$tmp/startup.out"
echo "Component, the editors in process and offscreen (not the figures):"
cat "$tmp/editors.out" "$tmp/next.out"
"$(dirname "$0")/md5_throughput.sh" "$wavtag" || status=1
[ "$status" -eq 0 ] || echo "bench/run.sh: a target was missed or a benchmark failed (see above)" >&2
exit "$status"
