#!/usr/bin/env bash
# Fuzzes WaveInfo for the given time on a copy of fuzz/corpus, in parallel jobs. Exits non-zero on
# any crash, leak, timeout or out-of-memory input; those inputs are kept in BUILD_DIR/fuzz/findings.
# Usage: fuzz/run.sh BUILD_DIR SECONDS [LIBFUZZER_OPTION...]
#   FUZZ_JOBS=N      the number of jobs (default: half the processors, at most 8)
#   FUZZ_MAX_LEN=N   the largest input in bytes (default 65536)
#   FUZZ_OPTIONS=... further libFuzzer options, as do the arguments after SECONDS
set -euo pipefail

build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
shift 2
max_len=${FUZZ_MAX_LEN:-65536}
read -r -a extra <<< "${FUZZ_OPTIONS:-}"
extra+=("$@")
fuzzer=$build/fuzz/wave_info_fuzzer
[ -x "$fuzzer" ] || { echo "fuzz/run.sh: $fuzzer is missing; build $build first" >&2; exit 2; }
fuzzer=$(realpath "$fuzzer")
here=$(cd "$(dirname "$0")" && pwd)
findings=$(realpath "$build")/fuzz/findings

jobs=${FUZZ_JOBS:-$(( $(nproc) / 2 ))}
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 8 ] || jobs=8

# Every exec writes and syncs files: on a RAM file system when there is one. libFuzzer's own
# temporary files go there too (TMPDIR), so that the trap below removes everything.
base=/dev/shm
[ -w "$base" ] || base=${TMPDIR:-/tmp}
tmp=$(mktemp -d "$base/wave-fuzz-run-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cp -r "$here/corpus" "$tmp/corpus"
mkdir "$tmp/artifacts" "$tmp/work"

echo "fuzz/run.sh: $jobs jobs for ${seconds}s, inputs up to $max_len bytes, on $(ls "$tmp/corpus" | wc -l) seed inputs"
set +e
TMPDIR=$tmp WAVE_FUZZ_TMPDIR=$tmp/work "$fuzzer" \
  -fork="$jobs" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -max_len="$max_len" \
  -artifact_prefix="$tmp/artifacts/" "${extra[@]}" "$tmp/corpus" 2>&1 | tee "$tmp/log" | grep -v '^INFO:'
status=${PIPESTATUS[0]}
set -e

echo
grep -E '^#[0-9]+: cov:' "$tmp/log" | tail -n 1 | sed 's/^/fuzz\/run.sh: last stats: /' || true
echo "fuzz/run.sh: corpus grew from $(ls "$here/corpus" | wc -l) to $(ls "$tmp/corpus" | wc -l) inputs"

shopt -s nullglob
found=("$tmp"/artifacts/*)
if [ ${#found[@]} -gt 0 ]; then
  mkdir -p "$findings"
  for f in "${found[@]}"; do
    cp "$f" "$findings/"
    echo "fuzz/run.sh: finding $(basename "$f") ($(stat -c %s "$f") bytes), kept in $findings:"
    od -A x -t x1z -v "$f" | head -n 40
  done
  [ "$status" -ne 0 ] || status=1
fi
if [ "$status" -ne 0 ]; then
  echo "fuzz/run.sh: the fuzzer failed (status $status)" >&2
else
  echo "fuzz/run.sh: no crash in ${seconds}s"
fi
exit "$status"
