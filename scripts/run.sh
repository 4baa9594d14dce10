#!/usr/bin/env bash
# Sets up, builds and starts Vellora; arguments go to the program. Builds only the program (not the tests).
#   bash scripts/run.sh [program arguments...]
#   bash scripts/run.sh --install-desktop-entry     builds, then puts Vellora with its icon into the launcher
#   bash scripts/run.sh --uninstall-desktop-entry   takes that entry and icon out of the launcher again
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLORA_BUILD_DIR:-$root/build}"
if [ "${1:-}" = "--uninstall-desktop-entry" ]; then
  exec bash "$root/scripts/install-desktop-entry.sh" --uninstall
fi
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --app
if [ "${1:-}" = "--install-desktop-entry" ]; then
  exec bash "$root/scripts/install-desktop-entry.sh" "$build"
fi
exec "$build/daybrook" "$@"
