#!/usr/bin/env bash
# `make run`: wavtag at work on the demo file that the build made, in a folder of its own.
set -euo pipefail
build=${1:-build}
work="$build/run"
mkdir -p "$work"
cp "$build/demo/demo.wav" "$work/demo.wav"
wavtag="$build/wavtag/wavtag"
set -x
"$wavtag" "$work/demo.wav"
"$wavtag" -s INAM="Two tones" -s IART="Ondelle demo" -s IGNR=Test -s ICOP="(c) 2026 Hollowmere" "$work/demo.wav"
"$wavtag" "$work/demo.wav"
"$wavtag" --json "$work/demo.wav"
