#!/usr/bin/env bash
# Memory of daybrook under MCP list and search load: starts daybrook (run under xvfb-run for X11) as a user past
# onboarding with 10,000 tasks in the active project (VELLORA_BENCH_TASKS changes the count), in private XDG
# folders, with its endpoint on a port of its own (VELLORA_MCP_PORT, 4471 unless set); lets it settle, then runs
# mcp-memory against it: RSS idle, under the load and while idle again after it. The goal is to be back within
# 20 MB of idle once the load has stopped. "server" measures the endpoint without a window (vellora-mcp-server)
# instead, which keeps what it freed; "server-release" the same with the release after a quiet period.
#   usage: bench/mcp/memory.sh [daybrook|server|server-release] [load seconds, default 600] [seconds after, default 30]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VELLORA_BUILD_DIR:-$root/build}"
target="${1:-daybrook}"
seconds="${2:-600}"
after="${3:-30}"
tasks="${VELLORA_BENCH_TASKS:-10000}"
port="${VELLORA_MCP_PORT:-4471}"
home="$(mktemp -d)"
pid=""
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; fi
  rm -rf "$home"
}
trap cleanup EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime" VELLORA_MCP_PORT="$port"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"
seeded=$("$build/bench/runner/first_frame_bench" seed "$tasks")   # "<n> tasks in project <id> of <folder>"
project=$(awk '{ print $5 }' <<< "$seeded")
database="$(awk '{ print $7 }' <<< "$seeded")/database3.sqlite"
case "$target" in
  daybrook) "$build/daybrook" > "$home/daybrook.log" 2>&1 & ;;
  server) "$build/bench/mcp/vellora-mcp-server" --port "$port" --database "$database" > "$home/server.log" 2>&1 & ;;
  server-release) "$build/bench/mcp/vellora-mcp-server" --port "$port" --release-when-idle --database "$database" > "$home/server.log" 2>&1 & ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac
pid=$!
# Ready once the endpoint answers; then a few seconds for the first page to settle.
for _ in $(seq 100); do
  if (exec 3<> "/dev/tcp/127.0.0.1/$port") 2> /dev/null; then break; fi
  sleep 0.1
done
sleep 5
"$build/bench/mcp/mcp-memory" --pid "$pid" --port "$port" --project "$project" --seconds "$seconds" \
  --after "$after"
