#!/usr/bin/env bash
# The player's face through an AT-SPI client on a real X display: a session bus and an
# accessibility bus of the test's own (at-spi2-core), the player started with its accessibility
# on, and atspi_face.py reading and pressing the face as a screen reader would.
# Usage: accessible_face_test.sh ONDELLE
set -euo pipefail
ondelle=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/desktop_session.sh"

dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do [ -s "$work/bus" ] && break; sleep 0.05; done
[ -s "$work/bus" ] || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$work/bus")
export XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work/config"
# The accessibility bus, as a desktop session starts it; the registry comes up on it on demand.
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.05
done

mkdir -p "$work/run"
cd "$work/run"
python3 - <<'PY'
import wave
with wave.open("Morning Tone.wav", "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(8000); w.writeframes(b"\0\0" * 8000)
PY
echo "$work/run/Morning Tone.wav" > default.alb
: > default.dic
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 ONDELLE_AUDIO_OUT=null "$ondelle" >"$work/log" 2>&1 & pids+=($!)
wait_for_window '^Ondelle$' >/dev/null || { cat "$work/log"; fail "no player window"; }
# Debian's own Python, which has the GObject bindings of the AT-SPI client library.
/usr/bin/python3 "$here/atspi_face.py" "Morning Tone.wav" || { cat "$work/log"; exit 1; }
