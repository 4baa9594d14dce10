#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs before the build: the Debian packages, then the pinned
# third-party sources that the build takes from outside the repository (setup.d/*.sh). With --tests, also what
# only the tests use (setup.d/tests/*.sh). Each step keeps what a previous run finished.
#   bash scripts/setup.sh [--tests]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
steps=("$here"/setup.d/*.sh)
case "${1:-}" in
  --tests) steps+=("$here"/setup.d/tests/*.sh) ;;
  "") ;;
  *) echo "usage: bash scripts/setup.sh [--tests]" >&2; exit 2 ;;
esac
bash "$here/install-packages.sh"
for step in "${steps[@]}"; do
  [ -e "$step" ] || continue
  bash "$step"
done
