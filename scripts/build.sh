#!/usr/bin/env bash
# Builds Vellora into build/ (or $VELLORA_BUILD_DIR): everything, or with --app only what the program needs
# (daybrook and the app library). The run and the test scripts share this one build folder, so neither rebuilds
# what the other built.
#   bash scripts/build.sh [--app] [CMake configure arguments...]
#
# The configure step runs only when the folder has none yet, when configure arguments are given, or when CI=true
# asks for warnings as errors and the folder builds without; otherwise Ninja re-runs CMake by itself when a
# CMakeLists.txt changed. The warnings setting stays as the folder has it: `bash scripts/build.sh
# -DVELLORA_WERROR=OFF` switches it back. VELLORA_JOBS sets the number of parallel jobs (default: all cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLORA_BUILD_DIR:-$root/build}"
targets=()
if [ "${1:-}" = "--app" ]; then
  targets=(--target daybrook app)
  shift
fi

configure=()
if [ ! -f "$build/CMakeCache.txt" ] || [ ! -f "$build/build.ninja" ]; then
  werror=OFF
  if [ "${CI:-}" = "true" ]; then werror=ON; fi
  configure=(-DVELLORA_WERROR="$werror")
elif [ "${CI:-}" = "true" ] && ! grep -qx 'VELLORA_WERROR:BOOL=ON' "$build/CMakeCache.txt"; then
  configure=(-DVELLORA_WERROR=ON)
fi
if [ "${#configure[@]}" -gt 0 ] || [ "$#" -gt 0 ]; then
  cmake -S "$root" -B "$build" -G Ninja "${configure[@]}" "$@"
fi
cmake --build "$build" --parallel "${VELLORA_JOBS:-$(nproc)}" "${targets[@]}"
