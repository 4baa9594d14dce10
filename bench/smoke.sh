#!/usr/bin/env bash
# Runs one benchmark program of daybrook's window (or of the MCP endpoint) once at its smallest size, for ctest:
# in private XDG folders (seeded first where the program measures a user's data) and on a port of its own, so
# that it never touches the data of the user who runs the tests. It checks that the program runs to its end
# and prints its figures, never how fast.
#   usage: bench/smoke.sh <build folder> first-frame|idle-cost|page-memory|mcp-frame|mcp-memory|http-stress
set -euo pipefail
build="$1"
case_name="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
VELLORA_MCP_PORT="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
export VELLORA_MCP_PORT
runner="$build/bench/runner"
# Fails when the program's output lacks `pattern` (its figures).
expect() {
  local pattern="$1"
  shift
  local output
  output="$("$@")"
  printf '%s\n' "$output"
  grep -q -- "$pattern" <<< "$output" || { echo "no \"$pattern\" in the output of $*" >&2; exit 1; }
}
case "$case_name" in
  first-frame)
    "$runner/first_frame_bench" seed 50
    for mode in bare daybrook list calendar; do expect "" "$runner/first_frame_bench" "$mode"; done
    ;;
  idle-cost)
    "$runner/idle-cost-bench" seed 20 > /dev/null
    expect "% of a core" "$runner/idle-cost-bench" --settle 0.2 --seconds 0.2
    expect "% of a core" "$runner/idle-cost-bench" --settle 0.2 --seconds 0.2 --onboarding
    ;;
  page-memory)
    expect "MB" "$runner/page-memory-bench" --tasks 50 --tours 1 --settle 100 --rest 0
    ;;
  mcp-frame)
    expect "p99" "$build/bench/mcp/mcp-frame-bench" --seconds 1 --tasks 200 --connections 1 --agents 1
    ;;
  mcp-memory)
    export VELLORA_BENCH_TASKS=100 VELLORA_BUILD_DIR="$build"
    expect "MB" bash "$(dirname "$0")/mcp/memory.sh" server 1 1
    ;;
  http-stress)
    expect "" "$build/bench/network/http-stress" --clients 4
    ;;
  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
