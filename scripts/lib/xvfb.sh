# Shell functions for a private virtual X display (sourced by the scripts beside it).

# True when $DISPLAY names a display that answers.
display_works() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# Starts Xvfb with a screen of $1 (default 1600x1000) on a display number Xvfb picks
# itself (so two starts at once never take the same one), exports DISPLAY and sets
# xvfb_pid. Xvfb gets a session of its own, so a Ctrl-C in the terminal reaches the
# programs on the display but not the display itself: they can quit in order and the
# caller ends Xvfb after them. Fails when Xvfb does not start or does not answer.
start_xvfb() {
  local screen="${1:-1600x1000}" fifo number=""
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  setsid Xvfb -displayfd 4 -screen 0 "${screen}x24" -nolisten tcp 4>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 20 number < "$fifo" || true
  rm -f "$fifo"
  if [ -n "$number" ]; then
    for _ in $(seq 1 50); do
      DISPLAY=":$number" xdpyinfo >/dev/null 2>&1 && { export DISPLAY=":$number"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  kill "$xvfb_pid" 2>/dev/null || true
  echo "Xvfb did not start${number:+ on :$number}" >&2
  return 1
}

# Ends the Xvfb of start_xvfb and waits until it is gone (up to 5 s), so that its display
# number is free again before the caller returns.
stop_xvfb() {
  [ -n "${xvfb_pid:-}" ] || return 0
  kill "$xvfb_pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 0
    sleep 0.1
  done
}
