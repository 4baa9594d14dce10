#!/usr/bin/env bash
# What a window left alone costs: daybrook with the application module in a real X window on a virtual display
# (Xvfb, so Qt Quick draws with Mesa's software OpenGL, as on a desktop without a GPU; QT_QUICK_BACKEND=software
# picks Qt's own software renderer instead), as a user past onboarding with 40 tasks (VELLORA_BENCH_TASKS changes
# the count), in private XDG folders. On each page (every task view, settings and its dialogs, the heat map, the
# editor dialog, then the onboarding screen of a first start) it waits until the last input is 10 s old, takes the
# process's CPU share over 10 s and prints "page: X % of a core", then whether every page stayed under 2 %.
#   usage: bench/runner/idle-cost.sh [settle seconds] [measured seconds]   (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench="${VELLORA_BUILD_DIR:-$root/build}/bench/runner/idle-cost-bench"
settle="${1:-10}"
seconds="${2:-10}"
tasks="${VELLORA_BENCH_TASKS:-40}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
# The module's endpoint on a port of its own, so that the bench never meets another running copy.
export VELLORA_MCP_PORT="${VELLORA_MCP_PORT:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
display() { xvfb-run -a -s "-screen 0 1400x900x24" "$@"; }
QT_QPA_PLATFORM=offscreen "$bench" seed "$tasks" > /dev/null
echo "renderer: ${QT_QUICK_BACKEND:-OpenGL (Mesa software)}; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
{
  display "$bench" --settle "$settle" --seconds "$seconds" 2> "$home/shell.log" || tail -20 "$home/shell.log" >&2
  display "$bench" --settle "$settle" --seconds "$seconds" --onboarding 2> "$home/onboarding.log" ||
    tail -20 "$home/onboarding.log" >&2
} | tee "$home/pages.txt"
awk -v settle="$settle" '/% of a core/ { n++; match($0, /: [0-9.]+ %/); v = substr($0, RSTART + 2, RLENGTH - 4) + 0; if (n == 1 || v > worst) { worst = v; page = $0 } }
  /could not be reached/ { missed++ }
  END {
    met = n > 0 && !missed && worst < 2
    printf "goal: under 2 %% of a core on every page, %s s after the last input: %s (%d pages, worst: %s)\n",
      settle, met ? "met" : "NOT met", n, page
  }' "$home/pages.txt"
