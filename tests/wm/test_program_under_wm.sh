#!/usr/bin/env bash
# The real program under openbox, used as a person would: the music box closed by the
# desktop (Alt+F4) hands back to the main window and the program keeps running; a second
# copy's hand-off brings the main window to the front restored, also after it was minimised
# and restored from the desktop. Usage: test_program_under_wm.sh <zorbidud program>
# (run inside scripts/openbox-session).
set -euo pipefail
client="$1"
tmp="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  for id in $(xdotool search --name Zorbidud 2>/dev/null || true); do
    echo "window $id: $(xprop -id "$id" WM_NAME WM_STATE _NET_WM_STATE 2>/dev/null | tr '\n' ' ')" >&2
  done
  tail -20 "$tmp/client.log" >&2 || true
  exit 1
}

export ZORBIDUD_HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/run" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config"
export ZORBIDUD_SERVICE_URL="http://127.0.0.1:9/" QTWEBENGINE_DISABLE_SANDBOX=1 ZORBIDUD_MPV_AO=null QT_QPA_PLATFORM=xcb
mkdir -p "$ZORBIDUD_HOME" "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[S_q]\r\nts=1\r\nquit=2\r\nqvodqi=2\r\n' > "$ZORBIDUD_HOME/config.ini"

# The X state of a window: Normal, Iconic or Withdrawn.
state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
# Waits up to 10 s for a command to succeed.
until_ok() { for _ in $(seq 1 100); do "$@" && return 0; sleep 0.1; done; return 1; }
is_state() { [ "$(state "$1")" = "$2" ]; }
not_shown() { [ "$(state "$1")" != Normal ]; }
on_top() { [ "$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*, //; s/.*# //')" = "$(printf '0x%x' "$1")" ]; }
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }
# The id of the window titled exactly $1 that the window manager shows, waiting up to 30 s.
shown_window() {
  local id
  for _ in $(seq 1 300); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
      is_state "$id" Normal && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

"$client" > "$tmp/client.log" 2>&1 &
pid=$!
main="$(shown_window Zorbidud)" || fail "no main window"
# With no copy running, the program started became the client in the same process.
[ "$(cat "/proc/$pid/comm")" = zorbidud-client ] || fail "process $pid is $(cat "/proc/$pid/comm"), not the client"
# Whether the player works was found out by a process of its own, which has ended; the
# client itself gets its player ready once the portal's page is in, before anything plays,
# so that the first media does not wait for libmpv.
[ -z "$(pgrep -P "$pid" -x zorbidud-player || true)" ] || fail "the player check's process is left over"
until_ok grep -q libmpv "/proc/$pid/maps" || fail "the client did not get its player ready while idle"
eval "$(xdotool getwindowgeometry --shell "$main")"
mainX=$X mainY=$Y mainW=$WIDTH

# The music box (the first picture of the title band), closed by the desktop.
click_at $((mainX + mainW - 133 + 20)) $((mainY + 42 + 9))
box="$(shown_window 音乐盒)" || fail "no music box"
until_ok not_shown "$main" || fail "the main window stays while the music box is open"
xdotool windowactivate --sync "$box" key --clearmodifiers alt+F4
until_ok is_state "$main" Normal || fail "closing the music box did not bring the main window back"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended when the desktop closed the music box"
[ -z "$(xdotool search --onlyvisible --name '^音乐盒$' 2>/dev/null || true)" ] || fail "the music box is still shown"

# Minimised by its own button, restored from the desktop, then a hand-off from a second copy.
ffmpeg -loglevel error -f lavfi -i testsrc=d=1:s=64x48 -y "$tmp/clip.mp4"
for restore_first in yes no; do
  eval "$(xdotool getwindowgeometry --shell "$main")"
  mainX=$X mainY=$Y mainW=$WIDTH
  click_at $((mainX + mainW - 74)) $((mainY + 9))
  until_ok is_state "$main" Iconic || fail "the minimise button did not minimise"
  if [ $restore_first = yes ]; then
    xdotool windowactivate "$main"
    until_ok is_state "$main" Normal || fail "the desktop did not restore the window"
  fi
  "$client" "$tmp/clip.mp4" || fail "the second copy failed"
  until_ok is_state "$main" Normal || fail "the hand-off left the window $(state "$main") (restored first: $restore_first)"
  sleep 1
  is_state "$main" Normal || fail "the window went $(state "$main") after the hand-off (restored first: $restore_first)"
  on_top "$main" || fail "the window is not in front after the hand-off"
done

kill -TERM "$pid"
wait "$pid" || fail "the program did not quit in order"
pid=""

# Without its player library the program says so and offers the download; answered No, it
# ends without a main window and without writing its settings.
export ZORBIDUD_HOME="$tmp/no-player"
ZORBIDUD_LIBMPV="$tmp/missing/libmpv.so.2" "$client" > "$tmp/client.log" 2>&1 &
pid=$!
question="$(shown_window '提示：')" || fail "no question about the missing player"
[ -z "$(xdotool search --onlyvisible --name '^Zorbidud$' 2>/dev/null || true)" ] || fail "the main window opened"
xdotool windowactivate --sync "$question" key --clearmodifiers Escape
wait "$pid" || fail "the program without its player did not end normally"
pid=""
[ ! -e "$ZORBIDUD_HOME/config.ini" ] || fail "settings were written without a player"
echo "PASS"
