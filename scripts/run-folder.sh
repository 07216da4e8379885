#!/usr/bin/env bash
# `make run`: prepares the player's working folder the first time, so that a newcomer who presses
# Play sees and hears it at once: an album of the demo tracks the build made, a dictionary that
# names one of them, and the help page. A folder that already has an album is left as it is.
# Usage: scripts/run-folder.sh BUILD FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
folder=$2
mkdir -p "$folder/help"
[ -e "$folder/help/help.html" ] || cp "$build/share/ondelle/help/help.html" "$folder/help/help.html"
[ -e "$folder/default.alb" ] && exit 0
tracks="$build/demo/tracks"
printf '%s\n' "$tracks/a4.wav" "$tracks/bouncing square.avi" "$tracks/chord.wav" "$tracks/low hum.wav" \
  > "$folder/default.alb"
[ -e "$folder/default.dic" ] || printf '%s\n' "low hum.wav" "A low hum, named in the dictionary" > "$folder/default.dic"
echo "run-folder.sh: $folder holds an album of demo tracks; press Play"
