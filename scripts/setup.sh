#!/usr/bin/env bash
# Everything a fresh Debian 12 machine needs before the build: the Debian packages, then the pinned
# third-party sources that the build takes from outside the repository.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/install-packages.sh"
for step in "$here"/setup.d/*.sh; do
  [ -e "$step" ] || continue
  bash "$step"
done
