#!/usr/bin/env bash
# The launcher sees Vellora: both ways of installing the desktop entry leave a valid entry whose program and icon
# are where it says, and both ways of uninstalling leave nothing behind.
#   DesktopEntryTest.sh <source folder> <build folder>
set -euo pipefail
source_dir="$1"
build="$2"
id="com.orvane.Vellora"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
key() { sed -n "s/^$1=//p" "$2" | head -n1; }
# Width and height from a PNG's header.
png_size() {
  python3 -c 'import struct, sys; d = open(sys.argv[1], "rb").read(24); print("%d %d" % struct.unpack(">II", d[16:24]) if d[:8] == b"\x89PNG\r\n\x1a\n" else "not a PNG")' "$1"
}

# Every icon size the entry's Icon= names, in the hicolor theme under $1.
check_icons() {
  local icons="$1/icons/hicolor" icon="$2"
  [ -f "$icons/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon in $icons"
  for size in 16 24 32 48 64 128 256; do
    local png="$icons/${size}x${size}/apps/$icon.png"
    [ -f "$png" ] || fail "no ${size}px icon: $png"
    [ "$(png_size "$png")" = "$size $size" ] || fail "$png is not a ${size}px PNG: $(png_size "$png")"
  done
}

# The run script's way: an entry in the user's data folder that starts this build.
user="$work/user"
XDG_DATA_HOME="$user" bash "$source_dir/scripts/install-desktop-entry.sh" "$build" >/dev/null
entry="$user/applications/$id.desktop"
desktop-file-validate "$entry" || fail "invalid entry $entry"
[ "$(key Name "$entry")" = "Vellora" ] || fail "Name is $(key Name "$entry")"
[ "$(key Exec "$entry")" = "\"$(cd "$build" && pwd)/daybrook\"" ] || fail "Exec is $(key Exec "$entry")"
[ -x "$(key TryExec "$entry")" ] || fail "TryExec $(key TryExec "$entry") is not a program"
check_icons "$user" "$(key Icon "$entry")"
XDG_DATA_HOME="$user" bash "$source_dir/scripts/run.sh" --uninstall-desktop-entry >/dev/null
# The launcher's own caches stay: update-desktop-database keeps them for every entry of the folder.
left="$(find "$user" -type f ! -name mimeinfo.cache ! -name icon-theme.cache)"
[ -z "$left" ] || fail "the run script's uninstall left: $left"

# The install target's way: program, entry and icons under a prefix.
prefix="$work/prefix with space"
cmake --install "$build" --prefix "$prefix" --component desktop >/dev/null
cmake --install "$build" --prefix "$prefix" --component program >/dev/null
entry="$prefix/share/applications/$id.desktop"
desktop-file-validate "$entry" || fail "invalid entry $entry"
# The installed program by its full path: a new ~/.local/bin is on PATH only from the next login.
[ "$(key Exec "$entry")" = "\"$prefix/bin/daybrook\"" ] || fail "Exec is $(key Exec "$entry")"
[ "$(key TryExec "$entry")" = "$prefix/bin/daybrook" ] || fail "TryExec is $(key TryExec "$entry")"
[ -x "$(key TryExec "$entry")" ] || fail "TryExec $(key TryExec "$entry") is not a program"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null || fail "invalid metainfo"
check_icons "$prefix/share" "$(key Icon "$entry")"
program="$(readlink -f "$prefix/bin/daybrook")"
[ -x "$program" ] || fail "bin/daybrook does not lead to the program"
[ -f "$(dirname "$program")/data/libapp.so" ] || fail "no data/libapp.so beside $program"

# The uninstall target's script over what the install recorded, the link included.
# A manifest ends without a newline.
awk 1 "$build/install_manifest_desktop.txt" "$build/install_manifest_program.txt" >"$work/manifest.txt"
grep -qx "$prefix/bin/daybrook" "$work/manifest.txt" || fail "the manifest does not hold bin/daybrook"
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")"
cmake -DMANIFEST="$work/manifest.txt" -DPROGRAM_DIR="$libdir/vellora" -P "$source_dir/cmake/Uninstall.cmake" >/dev/null
left="$(find "$prefix" ! -type d)"
[ -z "$left" ] || fail "the uninstall left: $left"
[ ! -e "$prefix/$libdir/vellora" ] || fail "the uninstall left the folder $libdir/vellora"
echo "PASS"
