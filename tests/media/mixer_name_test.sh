#!/usr/bin/env bash
# With a sound server (a private PulseAudio with a null sink): the desktop's mixer lists the
# player's stream under the player's own name and icon, titled by the track, not as "mpv".
# Usage: mixer_name_test.sh ONDELLE
set -euo pipefail
ondelle=$(realpath "$1")
work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

export HOME=$work XDG_RUNTIME_DIR=$work XDG_CONFIG_HOME=$work/config PULSE_SERVER=unix:$work/native
unset ONDELLE_AUDIO_OUT PULSE_PROP
pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-native-protocol-unix socket=$work/native auth-anonymous=1" -L module-null-sink >"$work/pulse.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl info >/dev/null 2>&1 || { cat "$work/pulse.log"; fail "no sound server"; }

cd "$work"
sox -n -r 44100 -c 2 -b 16 tone.wav synth 10 sine 440
echo "$work/tone.wav" > default.alb
: > default.dic
QT_QPA_PLATFORM=offscreen "$ondelle" --new-instance >"$work/log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl list sink-inputs | grep -q 'application.name' && break; sleep 0.05; done
inputs=$(pactl list sink-inputs)
grep -q 'application.name = "Ondelle"' <<<"$inputs" || fail "the mixer does not list Ondelle: $inputs"
grep -q 'application.icon_name = "ondelle"' <<<"$inputs" || fail "no icon of the player's own: $inputs"
grep -q 'media.name = "tone.wav"' <<<"$inputs" || fail "the stream is not named by its track: $inputs"
grep -qi 'mpv' <<<"$inputs" && fail "the engine shows through: $inputs"
grep -q "without sound" "$work/log" && fail "with a sound server it says it plays without sound"
echo "the mixer lists the player as Ondelle, its stream as tone.wav"
