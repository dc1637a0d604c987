#!/usr/bin/env bash
# The real launcher's choice of the client's platform on X11 and Wayland desktops. A copy of the
# launcher runs in a folder of its own beside a stand-in client that writes down the platform
# and the command line it got, so each case shows what the launcher started, or that it refused.
#   usage: test_launcher_platform.sh <launcher program>
set -uo pipefail
launcher="${1:?usage: test_launcher_platform.sh <launcher program>}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/bin" "$work/runtime" "$work/home"
cp "$launcher" "$work/bin/zorbidud"
cat > "$work/bin/zorbidud-client" <<'CLIENT'
#!/bin/sh
echo "platform=${QT_QPA_PLATFORM-unset} args=$*" > "$ZORB_TEST_SEEN"
CLIENT
printf '#!/bin/sh\nexit 0\n' > "$work/bin/zorbidud-player-check"
chmod +x "$work/bin/zorbidud-client" "$work/bin/zorbidud-player-check"

passed=0
failed=0
# case <name> <WAYLAND_DISPLAY> <DISPLAY> <QT_QPA_PLATFORM> <arguments> <expected>: "-" leaves a
# variable unset; the expected result is what the client got, or "refused" (status 1, one line
# on standard error naming the missing X display, no client started).
case_() {
  local name=$1 wayland=$2 x11=$3 platform=$4 arguments=$5 expected=$6
  local seen="$work/seen" err="$work/err" env=(env -i "PATH=$PATH" "HOME=$work/home"
    "XDG_RUNTIME_DIR=$work/runtime" "ZORBIDUD_HOME=$work/home/app" "ZORB_TEST_SEEN=$work/seen")
  [ "$wayland" = - ] || env+=("WAYLAND_DISPLAY=$wayland")
  [ "$x11" = - ] || env+=("DISPLAY=$x11")
  [ "$platform" = - ] || env+=("QT_QPA_PLATFORM=$platform")
  rm -f "$seen"
  # shellcheck disable=SC2086 # the arguments are words
  "${env[@]}" "$work/bin/zorbidud" $arguments > /dev/null 2> "$err"
  local status=$? got
  if [ "$expected" = refused ]; then
    if [ "$status" -eq 1 ] && [ ! -e "$seen" ] && [ "$(wc -l < "$err")" -eq 1 ] && grep -q 'no X display' "$err"; then
      got=refused
    else
      got="status $status, client: $(cat "$seen" 2>/dev/null || echo none), said: $(cat "$err")"
    fi
  else
    got="$(cat "$seen" 2>/dev/null || echo "no client (status $status: $(cat "$err"))")"
  fi
  if [ "$got" = "$expected" ]; then
    echo "ok   $name"; passed=$((passed + 1))
  else
    echo "FAIL $name: expected [$expected], got [$got]"; failed=$((failed + 1))
  fi
}

case_ "X11 desktop: as it is"                  -         :7 -        ""                  "platform=unset args="
case_ "Wayland with XWayland: X11 platform"     wayland-0 :7 -        "a.mp4"             "platform=xcb args=a.mp4"
case_ "Wayland, user chose wayland"             wayland-0 :7 wayland  ""                  "platform=wayland args="
case_ "Wayland, user chose offscreen"           wayland-0 -  offscreen ""                 "platform=offscreen args="
case_ "Wayland, -platform on the command line"  wayland-0 :7 -        "-platform wayland" "platform=unset args=-platform wayland"
case_ "Wayland, --platform on the command line" wayland-0 -  -        "--platform xcb"    "platform=unset args=--platform xcb"
case_ "Wayland, empty QT_QPA_PLATFORM"          wayland-0 :7 ""       ""                  "platform=xcb args="
case_ "Wayland, a file named -platform last"    wayland-0 :7 -        "-platform"         "platform=xcb args=-platform"
case_ "Wayland without X display: refused"      wayland-0 -  -        "a.mp4"             refused
case_ "Wayland with an empty DISPLAY: refused"  wayland-0 "" -        ""                  refused
case_ "empty WAYLAND_DISPLAY: as it is"         ""        :7 -        ""                  "platform=unset args="

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
