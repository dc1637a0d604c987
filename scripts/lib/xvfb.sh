# Shell functions for a private virtual X display (sourced by the scripts beside it).

# True when $DISPLAY names a display that answers.
display_works() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# Starts Xvfb on the first free display number from :91 and exports DISPLAY;
# sets xvfb_pid. Xvfb gets a session of its own, so a Ctrl-C in the terminal reaches
# the programs on the display but not the display itself: they can quit in order and
# the caller ends Xvfb after them. Fails when no display number is free or Xvfb does
# not answer.
start_xvfb() {
  local n display=""
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
  done
  [ -n "$display" ] || { echo "No free X display number for Xvfb" >&2; return 1; }
  setsid Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 50); do
    DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && { export DISPLAY="$display"; return 0; }
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "Xvfb did not start on $display" >&2
  return 1
}
