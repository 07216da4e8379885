#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, when any is missing.
# Usage: scripts/deps.sh [build|bench|fuzz]...   (no argument: build)
# A second run with nothing missing costs one dpkg-query call.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  # the tests read JSON (ffprobe's, exiftool's, wavtag's) with a real parser
  nlohmann-json3-dev
  # the windowed programs and their offscreen tests
  qt6-base-dev libgl-dev fonts-dejavu-core desktop-file-utils
  # the media window: libmpv, its OpenGL picture in a Qt widget, Mesa's drivers for it
  libmpv-dev libqt6opengl6-dev libgl1-mesa-dri
  # the desktop tests: a real X display with a window manager, driven by xdotool
  xvfb openbox xdotool x11-utils
  # interop peers: tools and libraries that read and write WAVE tags
  ffmpeg libimage-exiftool-perl libtag1-dev libsndfile1-dev sox
)
bench_packages=(libbenchmark-dev hyperfine mpv time
  # the player's start against Audacious's on a real X display
  audacious xvfb openbox xdotool x11-utils)
fuzz_packages=(clang-14 libclang-rt-14-dev)

wanted=()
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)
for group in "${groups[@]}"; do
  case "$group" in
    build) wanted+=("${build_packages[@]}") ;;
    bench) wanted+=("${build_packages[@]}" "${bench_packages[@]}") ;;
    fuzz)  wanted+=("${build_packages[@]}" "${fuzz_packages[@]}") ;;
    *) echo "deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# De-duplicate, keeping order.
readarray -t missing < <(printf '%s\n' "${missing[@]}" | awk '!seen[$0]++')
echo "deps.sh: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
