#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what the desktop will read there.
#   usage: test_install.sh <build folder>
set -uo pipefail
build="${1:?usage: test_install.sh <build folder>}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
source "$(dirname "$0")/../../scripts/lib/checks.sh"

install_log="$(cmake --install "$build" --prefix "$prefix" 2>&1)"
install_status=$?
check "cmake --install succeeds" [ "$install_status" -eq 0 ] || echo "$install_log"
share="$prefix/share"

for program in zorbidud zorbidud-client zorbidud-player-check zorbidud-terminal zorbidud-portal zorbidud-portal-make-media; do
  check "bin/$program is installed and runnable" [ -x "$prefix/bin/$program" ]
done
for program in zorbidud zorbidud-client; do
  check "the installed $program's libraries are all found" bash -c "! ldd '$prefix/bin/$program' | grep -q 'not found'"
done
check "the program a later copy runs loads neither the web engine nor the player" \
  bash -c "! ldd '$prefix/bin/zorbidud' | grep -Eq 'WebEngine|libmpv|Widgets'"
check "the client opens libmpv while it runs instead of loading it at its start" \
  bash -c "! ldd '$prefix/bin/zorbidud-client' | grep -q libmpv"
check "the installed player check says the player works here" "$prefix/bin/zorbidud-player-check"

desktop="$share/applications/zorbidud.desktop"
check "desktop-file-validate accepts the launcher entry" desktop-file-validate "$desktop"
check "the launcher entry is listed (not hidden)" bash -c "! grep -q '^NoDisplay=true' '$desktop'"
check "it starts the installed program with the links and files it gets" grep -qx 'Exec=zorbidud %U' "$desktop"
check "it handles zorb:// links" grep -q '^MimeType=.*x-scheme-handler/zorb;' "$desktop"
check "it plays video files" grep -q '^MimeType=.*video/mp4;' "$desktop"
check "it has its categories" grep -qx 'Categories=AudioVideo;Video;Player;TV;' "$desktop"
check "it has a Chinese name" grep -q '^GenericName\[zh_CN\]=' "$desktop"

check "appstreamcli accepts the AppStream file" \
  appstreamcli validate --no-net "$share/metainfo/org.zorbidud.Zorbidud.metainfo.xml"

for size in 16 22 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/zorbidud.png"
  check "icon ${size}x${size} is a PNG of that size" \
    bash -c "[ \"\$(identify -format '%wx%h' '$icon' 2>/dev/null)\" = '${size}x${size}' ]"
done
check "the scalable icon is an SVG" grep -q '<svg' "$share/icons/hicolor/scalable/apps/zorbidud.svg"

page="$share/man/man1/zorbidud.1"
check "the manual page is installed" [ -f "$page" ]
check "the manual page formats without warnings" \
  bash -c "[ -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l '$page' 2>&1 >/dev/null)\" ]"
check "the manual page names the program" bash -c "LC_ALL=C.UTF-8 man -l '$page' 2>/dev/null | grep -q 'zorbidud - desktop client'"

checks_summary
