#!/usr/bin/env bash
# The fuzz gate that `make test` runs: the fuzzer built with clang in a tree of its own, then a
# short run (FUZZ_GATE_SECONDS, 60 by default) on inputs up to 64 KiB. Any finding fails it; the
# input is kept in the tree's fuzz/findings.
# Usage: fuzz/gate.sh GATE_BUILD_DIR
set -euo pipefail

build=${1:?usage: fuzz/gate.sh GATE_BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
if [ ! -f "$build/build.ninja" ]; then
  CXX=clang++-14 cmake -S "$here/.." -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DONDELLE_TESTS=OFF -DONDELLE_FUZZ=ON > "$build.configure.log" 2>&1 ||
    { cat "$build.configure.log" >&2; exit 1; }
fi
cmake --build "$build" --target wave_info_fuzzer
# Two jobs: the other tests run beside it.
FUZZ_JOBS=${FUZZ_JOBS:-2} FUZZ_MAX_LEN=${FUZZ_MAX_LEN:-65536} \
  exec "$here/run.sh" "$build" "${FUZZ_GATE_SECONDS:-60}"
