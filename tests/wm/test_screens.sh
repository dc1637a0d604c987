#!/usr/bin/env bash
# The screenshots of scripts/screens, taken and checked (bench/screens/ScreenChecks) at scale 1
# on a 1280x800 screen and at scale 2 on a 2560x1600 one, each under openbox, against the demo
# portal: every window inside the work area, the settings boxes apart and whole, no text cut,
# the named texts at 4.5:1, the portal's pages (music box, side panel) no wider than their
# views with every link whole. Usage: test_screens.sh <zorb_screens> <zorbidud-portal> <portal data>
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
screens="$1" portal_bin="$2" data="$3"
tmp="$(mktemp -d)"
portal=""
trap '[ -n "$portal" ] && kill "$portal" 2>/dev/null; rm -rf "$tmp"' EXIT
"$portal_bin" --port 0 --data "$data" --quiet > "$tmp/portal.log" 2>&1 &
portal=$!
for _ in $(seq 1 100); do grep -q listening "$tmp/portal.log" 2>/dev/null && break; sleep 0.1; done
url="$(grep -o 'http://127.0.0.1:[0-9]*/' "$tmp/portal.log" | head -1)"
[ -n "$url" ] || { echo "FAIL: the demo portal did not start" >&2; cat "$tmp/portal.log" >&2; exit 1; }
ffmpeg -loglevel error -f lavfi -i testsrc=d=20:s=320x240 -f lavfi -i sine=d=20 -shortest -y "$tmp/clip.mp4"
export ZORBIDUD_SERVICE_URL="$url" ZORBIDUD_MPV_AO=null QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb
status=0
for run in "1 1280x800" "2 2560x1600"; do
  set -- $run
  out="$tmp/scale$1"
  if ! QT_SCALE_FACTOR=$1 ZORB_SCREEN=$2 "$root/scripts/openbox-session" "$screens" "$out" "$tmp/clip.mp4" \
       > "$tmp/scale$1.log" 2>&1; then
    echo "FAIL at scale $1:" >&2
    grep '^FAIL' "$tmp/scale$1.log" >&2 || tail -20 "$tmp/scale$1.log" >&2
    status=1
  fi
  for skin in 0 1 2 3; do
    for shot in portal player compact settings0 settings1 login register register-hints help musicbox; do
      [ -s "$out/skin$skin-$shot.png" ] || { echo "FAIL: no screenshot skin$skin-$shot at scale $1" >&2; status=1; }
    done
  done
  for shot in sidepanel-play sidepanel-episodes sidepanel-tv; do
    [ -s "$out/$shot.png" ] || { echo "FAIL: no screenshot $shot at scale $1" >&2; status=1; }
  done
  grep -c '^ok' "$out/checks.txt" | sed "s/^/scale $1: checks passed: /"
done
exit $status
