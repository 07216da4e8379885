#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked.
# Usage: scripts/deps.sh [build|package|test|bench|fuzz]...   (no argument: build)
#   build    building the three programs and running them (`make run`, `make demo`)
#   package  build, and what CPack calls to make the Debian package (`make package`)
#   test     package, and what the tests need: GoogleTest, a JSON reader, the interop peers, a private
#            session bus, the desktop-entry checker, lintian (`make test`)
#   bench  build, and the benchmarks with what they measure against (`make bench`)
#   fuzz   build, and clang's libFuzzer (`make fuzz`)
# A second run with nothing missing costs one dpkg-query call. When another program holds the
# package lock or the package lists, this waits for it (up to 10 minutes) instead of failing.
set -euo pipefail

build_packages=(
  build-essential cmake ninja-build pkg-config
  # wavtag's MD5 of the audio (libcrypto, linked statically)
  libssl-dev
  # the windowed programs: Qt 6 Widgets, its window-system plug-ins, a font to draw text with
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
  # the media window: libmpv, its OpenGL picture in a Qt widget, Mesa's drivers for it
  libmpv-dev libqt6opengl6-dev libgl1-mesa-dri
  # the player's help page and its links open in the desktop's programs
  xdg-utils
)
package_packages=(
  # CPack's Debian generator: file types, the libraries the binaries need, the package tools
  file dpkg-dev
)
test_packages=(
  libgtest-dev libgmock-dev
  # the tests read JSON (ffprobe's, exiftool's, wavtag's) with a real parser
  nlohmann-json3-dev
  # the desktop tests: a real X display with a window manager, driven by xdotool, its screen read
  # back with ImageMagick's import
  xvfb openbox xdotool x11-utils imagemagick
  # interop peers: tools and libraries that read and write WAVE tags
  ffmpeg libimage-exiftool-perl libtag1-dev libsndfile1-dev sox
  # the installed desktop entries are checked; MPRIS is tried on a private session bus
  desktop-file-utils dbus-daemon
  # the built package is checked as Debian checks one, manual pages included
  lintian man-db
  # the player's face is read as a screen reader reads it: the accessibility bus and a client
  at-spi2-core gir1.2-atspi-2.0 python3-gi
  # the player's stream on a private sound server, as the desktop's mixer lists it
  pulseaudio pulseaudio-utils
  # a short run of the fuzzer, built with clang's libFuzzer
  clang-14 libclang-rt-14-dev
)
bench_packages=(libbenchmark-dev libtag1-dev hyperfine mpv sox time
  # the player's start against Audacious's on a real X display
  audacious xvfb openbox xdotool x11-utils
  # Next pressed over a mixed album through MPRIS on a private session bus
  ffmpeg dbus-daemon
  # the real player on a real X display: clicks and keys sent with XTest, its face read back
  libxtst-dev imagemagick)
fuzz_packages=(clang-14 libclang-rt-14-dev)

wanted=()
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)
for group in "${groups[@]}"; do
  case "$group" in
    build)   wanted+=("${build_packages[@]}") ;;
    package) wanted+=("${build_packages[@]}" "${package_packages[@]}") ;;
    test)    wanted+=("${build_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
    bench)   wanted+=("${build_packages[@]}" "${bench_packages[@]}") ;;
    fuzz)    wanted+=("${build_packages[@]}" "${fuzz_packages[@]}") ;;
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
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "deps.sh: these Debian packages are missing: ${missing[*]}" >&2
    echo "deps.sh: install them as root, then run this again:" >&2
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo="sudo"
fi
echo "deps.sh: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
wait_for_lock=(-o DPkg::Lock::Timeout=600)
# apt-get update does not wait for the lock of the package lists (apt 2.6): try again, up to the
# same 10 minutes, while another program holds it.
for ((try = 1; ; try++)); do
  if out=$($sudo apt-get "${wait_for_lock[@]}" update -qq 2>&1); then break; fi
  if [[ $out == *"Could not get lock"* ]] && ((try < 120)); then
    [ "$try" -eq 1 ] && echo "deps.sh: waiting for another program's hold on the package lists"
    sleep 5
    continue
  fi
  echo "$out" >&2
  exit 1
done
[ -z "$out" ] || echo "$out"
$sudo apt-get "${wait_for_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
