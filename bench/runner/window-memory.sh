#!/usr/bin/env bash
# Memory of a window in use: daybrook in a real X window on a virtual display (Xvfb, so Qt Quick draws with
# Mesa's software OpenGL on a render thread of its own, as on a desktop without a GPU), over private XDG folders
# seeded with 300 tasks, while three agents write over its MCP endpoint (window-agents.py: tasks created with
# descriptions and relations, renamed, read, searched and deleted, so the project grows towards 800 tasks and the
# graph gets edges) and a user clicks through the rail's task views every 3 s. Prints the resident memory every
# 10 s, the agents' latencies, then the first, highest and last figures.
#   usage: bench/runner/window-memory.sh [minutes]   (after scripts/build.sh; needs xdotool)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VELLORA_BUILD_DIR:-$root/build}"
minutes="${1:-7}"
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" "$@"; fi
home="$(mktemp -d)"
app=""
cleanup() { [ -n "$app" ] && kill "$app" 2> /dev/null; rm -rf "$home"; }
trap cleanup EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export VELLORA_MCP_PORT="${VELLORA_MCP_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
project=$(QT_QPA_PLATFORM=offscreen "$build/bench/runner/first_frame_bench" seed 300 2> /dev/null |
  grep -o 'in project [0-9]*' | awk '{ print $3 }')
echo "$(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); ${minutes} min"
"$build/daybrook" > "$home/app.log" 2>&1 &
app=$!
sleep 8
python3 "$root/bench/runner/window-agents.py" "$VELLORA_MCP_PORT" "$project" $((minutes * 60)) 3 > "$home/agents.txt" &
agents=$!
# Without a window manager the window sits at (10, 10); the rail's icons of the task views, top to bottom.
end=$(($(date +%s) + minutes * 60))
next=$(date +%s)
start=$next
while [ "$(date +%s)" -lt "$end" ]; do
  for y in 110 165 223 278 335 391; do
    xdotool mousemove 60 "$y" click 1
    sleep 3
    if [ "$(date +%s)" -ge "$next" ]; then
      echo "$(($(date +%s) - start)) s: rss $(awk '/VmRSS/ { printf "%.0f", $2 / 1024 }' /proc/$app/status) MB" |
        tee -a "$home/rss.txt"
      next=$((next + 10))
    fi
  done
done
wait "$agents"
cat "$home/agents.txt"
awk '{ v = $4 + 0; if (NR == 1) first = v; if (v > high) high = v; last = v }
  END { printf "rss: first %d MB, highest %d MB, last %d MB\n", first, high, last }' "$home/rss.txt"
