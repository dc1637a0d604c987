#!/usr/bin/env bash
# The floor check on a small tree with one fault of each kind: it must fail and name each one,
# and pass once they are mended.
set -euo pipefail
check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{core,shell,playback,web,app,tests,newfolder}
printf '#include "shell/Frame.h"\n' > "$tree/core/Text.h"                     # the ground looks up
printf '#include "core/Text.h"\n' > "$tree/shell/Frame.h"
printf '#include "core/Text.h"\n#include "web/Router.h"\n' > "$tree/playback/Start.cpp"  # web/ is above
printf '#include "playback/Start.h"\n' > "$tree/web/Router.h"
seq 601 | sed 's|^|// line |' > "$tree/app/Long.cpp"                           # too long
printf '#include "app/Long.h"\n' > "$tree/tests/Any.cpp"                        # tests may use any floor
printf 'int x;\n' > "$tree/newfolder/Thing.cpp"                                 # no floor

if out="$(bash "$check" "$tree")"; then
  echo "the check passed a tree with faults:"
  echo "$out"
  exit 1
fi
echo "$out"
missing=0
for expected in 'core/Text.h includes shell/Frame.h' 'playback/Start.cpp includes web/Router.h' \
                'app/Long.cpp has 601 lines' 'newfolder/ holds sources but has no floor' '4 fault(s)'; do
  grep -qF "$expected" <<<"$out" || { echo "not reported: $expected"; missing=1; }
done
[ "$missing" -eq 0 ]

# Mended, the same tree passes.
printf '#include <QString>\n' > "$tree/core/Text.h"
printf '#include "core/Text.h"\n' > "$tree/playback/Start.cpp"
seq 600 | sed 's|^|// line |' > "$tree/app/Long.cpp"
rm -r "$tree/newfolder"
bash "$check" "$tree"
