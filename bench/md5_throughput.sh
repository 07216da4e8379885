#!/bin/bash
# wavtag --md5 from a warm cache: GB/s over one file and over four, against the 1 GB/s target
# (four files; one MD5 runs at the speed of one core, whatever the program).
# Usage: bench/md5_throughput.sh [WAVTAG] [MIB_PER_FILE]
set -euo pipefail
wavtag=${1:-build/wavtag/wavtag}
mib=${2:-512}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A plain 16-bit stereo header, then random audio.
bytes=$((mib * 1024 * 1024))
le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }
{
  printf 'RIFF'; le32 $((bytes + 36)); printf 'WAVEfmt '; le32 16
  printf '\x01\x00\x02\x00\x44\xac\x00\x00\x10\xb1\x02\x00\x04\x00\x10\x00'
  printf 'data'; le32 "$bytes"
  head -c "$bytes" /dev/urandom
} >"$tmp/1.wav"
for i in 2 3 4; do cp "$tmp/1.wav" "$tmp/$i.wav"; done
cat "$tmp"/*.wav >/dev/null

rate() {  # files... -> GB/s, best of three runs
  local best=0
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$wavtag" --md5 "$@" >/dev/null
    end=$(date +%s.%N)
    best=$(awk -v b="$best" -v n=$# -v s="$start" -v e="$end" -v by="$bytes" \
      'BEGIN { r = n * by / (e - s) / 1e9; print (r > b ? r : b) }')
  done
  echo "$best"
}
one=$(rate "$tmp/1.wav")
four=$(rate "$tmp"/[1-4].wav)
echo "wavtag --md5, warm cache: one file ${one} GB/s, four files ${four} GB/s (target 1 GB/s)"
awk -v r="$four" 'BEGIN { exit !(r < 1) }' && { echo "md5_throughput.sh: below 1 GB/s" >&2; exit 1; }
exit 0
