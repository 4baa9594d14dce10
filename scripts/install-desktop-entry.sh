#!/usr/bin/env bash
# Puts Vellora into the desktop's launcher for this user: a desktop entry that starts this build's program, and
# the icon in the hicolor theme, under ${XDG_DATA_HOME:-~/.local/share}. Run by `bash scripts/run.sh
# --install-desktop-entry` after the build; running it again replaces both. With --uninstall (`bash scripts/run.sh
# --uninstall-desktop-entry`) it removes both again.
#   bash scripts/install-desktop-entry.sh [<build folder> | --uninstall]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
id="com.orvane.Vellora"

refresh_caches() {
  # Launchers pick up entries and icons by themselves; the caches only make it quicker where they exist.
  if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database -q "$data/applications" || true; fi
  if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$data/icons/hicolor/index.theme" ]; then
    gtk-update-icon-cache -q -t "$data/icons/hicolor" || true
  fi
}

if [ "${1:-}" = "--uninstall" ]; then
  rm -fv "$data/applications/$id.desktop" "$data/icons/hicolor/scalable/apps/$id.svg" \
    "$data"/icons/hicolor/*x*/apps/"$id.png"
  refresh_caches
  echo "Vellora is no longer in the launcher (its data stays; README.md says where it is)"
  exit 0
fi

build="$(cd "${1:-${VELLORA_BUILD_DIR:-$root/build}}" && pwd)"
program="$build/daybrook"
icons="$build/runner/icon"

if [ ! -x "$program" ] || [ ! -f "$icons/256.png" ]; then
  echo "error: no build of Vellora in $build; run: bash scripts/run.sh --install-desktop-entry" >&2
  exit 1
fi

install -D -m 0644 "$root/runner/icon/$id.svg" "$data/icons/hicolor/scalable/apps/$id.svg"
for png in "$icons"/*.png; do
  size="$(basename "$png" .png)"
  install -D -m 0644 "$png" "$data/icons/hicolor/${size}x${size}/apps/$id.png"
done
# The entry names the program by its full path: this build is not on PATH. Paths with spaces are quoted.
desktop-file-install --dir="$data/applications" \
  --set-key=Exec --set-value="\"$program\"" \
  --set-key=TryExec --set-value="$program" \
  "$root/runner/desktop/$id.desktop"
desktop-file-validate "$data/applications/$id.desktop"
refresh_caches
echo "Vellora is in the launcher: $data/applications/$id.desktop (icon $id)"
