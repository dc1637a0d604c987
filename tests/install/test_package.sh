#!/usr/bin/env bash
# The Debian package CPack makes from the build: it holds what `cmake --install` lays out under
# /usr (its manual pages compressed), names its dependencies and lintian finds no error in it.
# (scripts/test-package installs it on a clean Debian root; that needs downloads.)
#   usage: test_package.sh <build folder>
set -uo pipefail
build="$(cd "${1:?usage: test_package.sh <build folder>}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../../scripts/lib/checks.sh"

(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1)
deb="$(ls "$work"/out/zorbidud_*_amd64.deb 2>/dev/null | head -n1)"
check "cpack makes zorbidud_<version>_amd64.deb" [ -f "$deb" ] || { cat "$work/cpack.log"; exit 1; }

DESTDIR="$work/installed" cmake --install "$build" --prefix /usr > /dev/null
(cd "$work/installed" && find . -mindepth 1 | sed 's|/man\(/man[1-9]/[^/]*\.[1-9]\)$|/man\1.gz|' | sort) > "$work/install-list.txt"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|/$||' | grep -v '^\.$' | sort > "$work/package-list.txt"
check "the package holds what cmake --install lays out under /usr" \
  diff "$work/install-list.txt" "$work/package-list.txt"
check "its manual page is compressed" bash -c "dpkg-deb -c '$deb' | grep 'usr/share/man/man1/zorbidud.1.gz' > /dev/null"

field() { dpkg-deb -f "$deb" "$1"; }
check "it is in the video section" [ "$(field Section)" = video ]
check "it has a maintainer" bash -c "[[ '$(field Maintainer)' == *'<'*'@'*'>' ]]"
check "it has a description with a long text" bash -c "[ \$(dpkg-deb -f '$deb' Description | wc -l) -gt 2 ]"
depends="$(field Depends)"
for library in libmpv2 qt6-qpa-plugins libqt6webenginecore6 libqt6widgets6 libtorrent-rasterbar2.0 libqt6sql6-sqlite; do
  check "it depends on $library" grep -q "\(^\|, \)$library\b" <<< "$depends"
done
check "it needs no maintainer scripts" bash -c "! dpkg-deb -I '$deb' | grep -Eq '^ +[0-9]+ bytes, +[0-9]+ lines +\\*? *(pre|post)(inst|rm)'"

if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>/dev/null
  check "lintian reports no error" bash -c "! grep '^E:' '$work/lintian.txt'" || cat "$work/lintian.txt"
fi

checks_summary
