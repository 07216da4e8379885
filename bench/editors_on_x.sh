#!/usr/bin/env bash
# The player's editors as a user meets them, on a real X display with a window manager (Xvfb with
# openbox) and a session bus of its own, driven with XTest and real XDND drops from another
# program (bench_editors_on_x), the window's answers to _NET_WM_PING timed all along:
#   1. a 20,000-file folder tree dropped onto the Playlist Editor, from the drop until the list
#      shows the rows and the window answers again, against `find` over the same tree, run in
#      turn (target: at most 3x, medians);
#   2. the longest freeze of the window during each action on 100,000 rows: each editor opened,
#      a row clicked, select all and Delete (Playlist Editor), Delete and Sort (Dictionary
#      Editor), a drop of the 20,000 files, OK with the save until the editor is gone, and apart
#      from it what the player does next with the new album or names (target: at most 200 ms
#      each, the median of the rounds).
# The files are written by the benchmarks' collection maker, then moved into folders of 100.
# Exits 1 when a target is missed.
# Usage: bench/editors_on_x.sh BUILD_DIR [ROUNDS]
set -euo pipefail

build=$(realpath "${1:?usage: bench/editors_on_x.sh BUILD_DIR [ROUNDS]}")
rounds=${2:-5}
ondelle=$build/player/ondelle
editors=$build/bench/bench_editors_on_x
make_collection=$build/bench/bench_make_collection
script=editors_on_x.sh
. "$(dirname "$0")/on_x_session.sh"
need_built "$ondelle" "$editors" "$make_collection"
need_tools Xvfb openbox xdotool xdpyinfo xprop dbus-daemon find perl
start_on_x_session ondelle-editors
export ONDELLE_AUDIO_OUT=null QT_SCALE_FACTOR=1
status=0

# 20,000 files in 200 folders, two levels down; named apart from the album's, so that the
# dictionary takes them as new names too. Sorted before the album's paths ("drop" < "music"),
# so that the rows a drop adds come into view.
"$make_collection" "$tmp/drop" 20000 --short >/dev/null
(cd "$tmp/drop" && perl -e 'for my $i (0 .. 19999) {
  my $folder = sprintf("disc %02d/side %d", $i / 1000, $i / 100 % 10);
  if ($i % 100 == 0) { mkdir "disc " . sprintf("%02d", $i / 1000); mkdir $folder or die "$folder: $!"; }
  rename(sprintf("%04d.wav", $i), sprintf("%s/Track %05d.wav", $folder, $i)) or die "$i: $!";
}')
[ "$(find "$tmp/drop" -type f | wc -l)" -eq 20000 ] || { echo "editors_on_x.sh: the tree to drop is not whole" >&2; exit 2; }

# Starts the player in the folder $1; sets player.
start_player() {
  (cd "$1" && XDG_CONFIG_HOME=$1/config exec "$ondelle" >"$1/player.log" 2>&1) &
  player=$!
  pids+=("$player")
  wait_for_window '^Ondelle$' 60 >/dev/null || { echo "editors_on_x.sh: the player showed no window" >&2; cat "$1/player.log" >&2; exit 1; }
  sleep 1  # the engine and the first track
}
stop_player() { kill "$player" 2>/dev/null || true; wait "$player" 2>/dev/null || true; }

echo "=== A 20,000-file folder tree dropped onto the Playlist Editor, against find ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
mkdir -p "$tmp/empty"
: >"$tmp/empty/default.alb"
: >"$tmp/empty/default.dic"
start_player "$tmp/empty"
"$editors" drop "$rounds" "$tmp/drop" 20000 "$tmp/empty" | sed 's/^/  /' || status=1
stop_player

echo
echo "=== The longest freeze of the window during each action on 100,000 rows (load $(cut -d' ' -f1-3 /proc/loadavg))"
"$make_collection" "$tmp/music100k" 100000 --short >/dev/null
mkdir -p "$tmp/big"
find "$tmp/music100k" -name '*.wav' | sort >"$tmp/big/album.rows"
# The dictionary names every track of the album, in the reverse of its order, so that Sort has
# work to do.
(cd "$tmp/music100k" && ls -r) | awk '{ print $0; print "Friendly " NR }' >"$tmp/big/dictionary.rows"
cp "$tmp/big/album.rows" "$tmp/big/default.alb"
cp "$tmp/big/dictionary.rows" "$tmp/big/default.dic"
start_player "$tmp/big"
"$editors" freeze "$rounds" "$tmp/drop" 20000 "$tmp/big" | sed 's/^/  /' || status=1
kill -0 "$player" 2>/dev/null || { echo "editors_on_x.sh: the player ended" >&2; cat "$tmp/big/player.log" >&2; status=1; }
stop_player
echo "  (load after: $(cut -d' ' -f1-3 /proc/loadavg))"
[ "$status" -eq 0 ] || echo "editors_on_x.sh: a target was missed (see above)" >&2
exit "$status"
