#!/usr/bin/env bash
# Configures and builds Vellora into build/ (or $VELLORA_BUILD_DIR). Extra arguments go to CMake's configure step.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLORA_BUILD_DIR:-$root/build}"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S "$root" -B "$build" -G Ninja -DVELLORA_WERROR="$werror" "$@"
cmake --build "$build" --parallel "$(nproc)"
