# A private X display with a window manager, for the tests and benchmarks that need a real one.
# Source it from bash, then:  start_x_display WORK_DIR WIDTHxHEIGHT
# It starts Xvfb on a display Xvfb picks itself (others may be starting theirs at the same moment,
# so a free-looking display number is no promise), exports DISPLAY, starts openbox and returns once
# the window manager has named itself on the root window (within 15 s each: a loaded machine is
# slow). The process ids are appended to the caller's array `pids`, for its own clean-up. Returns 1,
# saying which step failed, when the display does not come up.
start_x_display() {
  local work=$1 size=$2 wm
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 & pids+=($!)
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.05; done
  [ -s "$work/display" ] || { echo "x_display: Xvfb named no display" >&2; return 1; }
  export DISPLAY=:$(cat "$work/display")
  for _ in $(seq 150); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # A window manager that could not yet reach a slow server has ended: it is started again.
  openbox >/dev/null 2>&1 & wm=$!; pids+=($wm)
  for _ in $(seq 300); do
    # Read whole, not piped into grep -q: under pipefail xprop's broken pipe would fail the test.
    [[ $(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) == *"window id"* ]] && return 0
    kill -0 "$wm" 2>/dev/null || { openbox >/dev/null 2>&1 & wm=$!; pids+=($wm); }
    sleep 0.05
  done
  echo "x_display: no window manager on $DISPLAY" >&2
  return 1
}

# Prints the id of the first visible window whose name matches the pattern, once there is one
# (within SECONDS, default 10). Asked again and again rather than with xdotool's --sync: a window
# that goes away while xdotool looks through the windows ends that search with an X error.
wait_for_window() {
  local pattern=$1 seconds=${2:-10} found
  for _ in $(seq $((seconds * 10))); do
    found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null || true)
    [ -n "$found" ] && { echo "${found%%$'\n'*}"; return 0; }
    sleep 0.1
  done
  return 1
}
