# One line per check and a count at the end, for the check scripts (sourced).
passed=0
failed=0

# check <what> <command...>: runs the command and says "ok" or "FAIL" with what it checks;
# fails as the command did, so that `check ... || <show why>` can follow.
check() {
  local what=$1; shift
  if "$@"; then echo "ok   $what"; passed=$((passed + 1)); else echo "FAIL $what"; failed=$((failed + 1)); return 1; fi
}

# Prints the count and succeeds when no check failed.
checks_summary() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
