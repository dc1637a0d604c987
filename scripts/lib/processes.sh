# Shell functions to end the processes a script started (sourced by the scripts beside it).

# Prints the process and all its descendants, parents first.
process_tree() {
  local pid=$1 child
  echo "$pid"
  for child in $(ps -o pid= --ppid "$pid" 2>/dev/null); do
    process_tree "$child"
  done
}

# Ends each given process with its descendants: SIGTERM, then SIGKILL for what is
# still there after a few seconds.
end_process_trees() {
  local pids=() pid
  for pid in "$@"; do
    kill -0 "$pid" 2>/dev/null && pids+=($(process_tree "$pid"))
  done
  [ ${#pids[@]} -eq 0 ] && return 0
  kill -TERM "${pids[@]}" 2>/dev/null || true
  for _ in $(seq 1 50); do
    local alive=()
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null && alive+=("$pid"); done
    [ ${#alive[@]} -eq 0 ] && return 0
    sleep 0.1
  done
  kill -KILL "${alive[@]}" 2>/dev/null || true
}
