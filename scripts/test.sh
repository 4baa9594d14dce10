#!/usr/bin/env bash
# Sets up, builds everything and runs every test through ctest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${VELLORA_BUILD_DIR:-$root/build}"
bash "$root/scripts/setup.sh" --tests
bash "$root/scripts/build.sh"
ctest --test-dir "$build" --output-on-failure --parallel "${VELLORA_JOBS:-$(nproc)}" --timeout 600
