# Sourced by the benchmarks that drive the real player on a real X display: their checks of what
# must be there, a work folder removed at exit with every process they started, Xvfb with openbox,
# and a session bus of their own, as a desktop has (each player asks it for one already running).
# The sourcing script sets `script` (its name for messages) and `build`.

# Each program must be built.
need_built() {
  for bin; do
    [ -x "$bin" ] || { echo "$script: $bin is missing; build $build first" >&2; exit 2; }
  done
}

# Each tool must be installed.
need_tools() {
  for tool; do
    command -v "$tool" >/dev/null || { echo "$script: $tool is missing (scripts/deps.sh bench)" >&2; exit 2; }
  done
}

# Sets `tmp` (the work folder, named after PREFIX) and `pids` (killed at exit), then starts the
# display and the bus. XDG_RUNTIME_DIR and DBUS_SESSION_BUS_ADDRESS are exported.
start_on_x_session() {
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")
  pids=()
  trap end_on_x_session EXIT
  . "$(dirname "${BASH_SOURCE[0]}")/../scripts/x_display.sh"
  start_x_display "$tmp" 1280x800 || { echo "$script: no X display came up" >&2; exit 2; }
  export XDG_RUNTIME_DIR=$tmp
  dbus-daemon --session --fork --nopidfile --print-address=3 --print-pid=4 3>"$tmp/bus.address" 4>"$tmp/bus.pid"
  pids+=("$(cat "$tmp/bus.pid")")
  DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus.address")
  export DBUS_SESSION_BUS_ADDRESS
}

end_on_x_session() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
