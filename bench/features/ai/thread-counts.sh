#!/usr/bin/env bash
# The assistant's parse at fixed thread counts and at the count the engine chooses, on a model whose prompt costs
# what a small real model's does: confined to two and to four cores (taskset), each idle and then shared with as
# many busy programs as cores. The goal: the chosen count takes at most 1.2 x the fastest fixed count on the same
# cores. The last run prints the service's overhead against bare llama.cpp on the tiny model (goal: at most 1.10).
#   usage: bench/features/ai/thread-counts.sh [rounds]   (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
bench="${VELLORA_BUILD_DIR:-$root/build}/bench/features/ai/AiServiceBench"
rounds="${1:-3}"
busy=()
stop_busy() {
  for pid in "${busy[@]}"; do kill "$pid" 2> /dev/null || true; done
  busy=()
}
trap stop_busy EXIT
start_busy() {
  for cpu in "$@"; do
    taskset -c "$cpu" sh -c 'while :; do :; done' &
    busy+=($!)
  done
  sleep 1
}
run() {
  local title="$1" cpus="$2" counts="$3"
  echo "=== $title (load average $(cut -d' ' -f1 /proc/loadavg))"
  taskset -c "$cpus" "$bench" --size small --threads "$counts" --rounds "$rounds" | grep -E '^threads|parse:'
}
run "two cores" 0,1 1,2,0
run "four cores" 0-3 1,2,4,0
start_busy 0 1
run "two cores, two busy programs" 0,1 1,2,0
stop_busy
start_busy 0 1 2 3
run "four cores, four busy programs" 0-3 1,2,4,0
stop_busy
echo "=== overhead on the tiny model, one thread"
"$bench" --threads 1 --rounds 21 | grep -E 'parse:|bare|ratio parse'
