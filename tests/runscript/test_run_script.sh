#!/usr/bin/env bash
# Runs scripts/run the ways a user ends it and checks that nothing it started is left.
# Needs: ZORBIDUD_ROOT, ZORBIDUD_BUILD_DIR (built), ZORBIDUD_PORTAL_DATA (media made).
set -uo pipefail
root="${ZORBIDUD_ROOT:?}"
build="${ZORBIDUD_BUILD_DIR:?}"
work="$(mktemp -d)"
squatter_pid=""
trap '[ -n "$squatter_pid" ] && kill $squatter_pid 2>/dev/null; rm -rf "$work"' EXIT
# shellcheck source=../../scripts/lib/checks.sh
source "$root/scripts/lib/checks.sh"

port_answers() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port_free() { ! port_answers "$1"; }

# Live (not zombie) processes of the session that the run was started in.
session_processes() {
  ps -e -o pid=,sid=,stat=,args= | awk -v sid="$1" '$2 == sid && $3 !~ /^Z/'
}
# Nothing of the run left: no live process in its session, and its display (started in a
# session of its own) gone.
nothing_left() {
  local left display
  left="$(session_processes "$1")"
  [ -z "$left" ] || { echo "left behind:"; echo "$left"; return 1; }
  display="$(sed -n 's/.*(Xvfb :\([0-9]*\)).*/\1/p' "$run_out" | head -n 1)"
  [ -n "$display" ] || { echo "the run did not say which display it started"; return 1; }
  [ ! -e "/tmp/.X$display-lock" ] || { echo "Xvfb :$display is still there"; return 1; }
}

# start_run <name> [VAR=value...]: scripts/run in a session of its own, without a display,
# in a fresh home, taking Ctrl-C as it would in a terminal (a background job of a script
# starts with it ignored); sets run_pid and run_out.
start_run() {
  local name=$1; shift
  local home="$work/$name"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  # The client would start its peer-to-peer terminal, which outlives it to go on seeding, as
  # it should for a user; these runs play nothing, so they start none.
  mkdir -p "$home/app"
  printf '[S_q]\r\nqvodqi=1\r\n' > "$home/app/config.ini"
  run_out="$work/$name.out"
  env -u DISPLAY -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u ZORBIDUD_SERVICE_URL \
    HOME="$home" XDG_RUNTIME_DIR="$home/runtime" ZORBIDUD_HOME="$home/app" \
    ZORBIDUD_SKIP_BUILD=1 ZORBIDUD_MPV_AO=null "$@" \
    setsid perl -e '$SIG{INT} = $SIG{QUIT} = "DEFAULT"; exec @ARGV' "$root/scripts/run" \
    > "$run_out" 2>&1 < /dev/null &
  run_pid=$!
}

# Waits until the run printed a line matching the pattern (up to 60 s).
wait_for_line() {
  for _ in $(seq 1 600); do
    grep -q "$1" "$run_out" && return 0
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "$1" "$run_out"
}

# Waits up to 60 s for the run to end; sets run_status.
wait_for_end() {
  for _ in $(seq 1 600); do
    kill -0 "$run_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$run_pid" 2>/dev/null; then
    echo "scripts/run did not end; its output:"; cat "$run_out"
    kill -KILL -- -"$run_pid" 2>/dev/null
  fi
  wait "$run_pid"
  run_status=$?
}

portal_port() { sed -n 's|^Demo portal: http://127\.0\.0\.1:\([0-9]*\)/.*|\1|p' "$run_out" | head -n 1; }

# The client's main window is up once it has its own processes (the web engine's renderers).
wait_for_client() {
  for _ in $(seq 1 600); do
    pgrep -s "$run_pid" -f QtWebEngineProcess >/dev/null && return 0
    kill -0 "$run_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

echo "== the time limit"
start_run limit ZORBIDUD_RUN_SECONDS=6
wait_for_end
port="$(portal_port)"
check "the run ends by itself with status 0" [ "$run_status" -eq 0 ]
check "it says the client ended" grep -q '^Zorbidud ended\.$' "$run_out"
check "it says where the portal is" [ -n "$port" ]
check "it names a per-user screenshot path" grep -q "screenshot is saved to $work/limit/.cache/zorbidud/screen.png" "$run_out"
check "the engines' messages stay out of the terminal" bash -c "! grep -qiE 'kTransientFailure|Failed to connect to the bus|qt\\.|QStandardPaths' '$run_out'"
check "no process of the run is left" nothing_left "$run_pid"
check "the portal's port is free again" port_free "${port:-8431}"

echo "== Ctrl-C"
start_run interrupt
wait_for_client
kill -INT -- -"$run_pid"
wait_for_end
port="$(portal_port)"
check "the run ends on Ctrl-C with the interrupt status" [ "$run_status" -eq 130 ]
check "no process of the run is left" nothing_left "$run_pid"
check "the portal's port is free again" port_free "${port:-8431}"

echo "== a taken port and a crashing client"
squat_port=8431
if port_free "$squat_port"; then
  "$build/portal/zorbidud-portal" --port "$squat_port" --data "$ZORBIDUD_PORTAL_DATA" --no-seeding \
    --log "$work/squatter.log" >/dev/null 2>&1 &
  squatter_pid=$!
  for _ in $(seq 1 100); do port_answers "$squat_port" && break; sleep 0.1; done
fi
start_run crash
wait_for_client
port="$(portal_port)"
check "the demo portal takes another port than the taken one" [ -n "$port" -a "$port" != "$squat_port" ]
check "it says the port was taken" grep -q "Port $squat_port is taken" "$run_out"
pkill -KILL -s "$run_pid" -x zorbidud-client
wait_for_end
check "a crashed client ends the run with a failure" [ "$run_status" -ne 0 ]
check "it says where the client's messages are" grep -q "messages are in $work/crash/.cache/zorbidud/client.log" "$run_out"
check "no process of the run is left" nothing_left "$run_pid"
check "the portal's port is free again" port_free "${port:-0}"
if [ -n "$squatter_pid" ]; then
  check "the client never talked to the program on the taken port" bash -c "! grep -q ' GET ' '$work/squatter.log' 2>/dev/null"
fi

checks_summary
