#!/usr/bin/env bash
# Start-up to first frame: daybrook with the application module against a bare Qt Quick window, both on the
# same platform (run under xvfb-run for X11; QT_QPA_PLATFORM picks another). Prints both medians and their
# ratio; the goal is a ratio of at most 1.3. daybrook runs as a user past onboarding with 10,000 tasks in the
# active project (VELLORA_BENCH_TASKS changes the count), in private XDG folders seeded before timing. It also
# times daybrook until the task list, as the first page, shows its first cards (goal: at most 1.5 x bare), and
# until the calendar, as the first page, shows the month's task chips (goal: at most 1.5 x the list's cards).
#   usage: bench/runner/first-frame.sh [runs]   (after scripts/build.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bench="${VELLORA_BUILD_DIR:-$root/build}/bench/runner/first_frame_bench"
runs="${1:-15}"
tasks="${VELLORA_BENCH_TASKS:-10000}"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
"$bench" seed "$tasks"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
"$bench" daybrook > /dev/null 2>&1 || true   # warm the file cache once for both
# A daybrook run quits at its first frame, in the middle of start-up; its time is written by then, so the exit
# status is not what is measured.
for _ in $(seq "$runs"); do
  "$bench" daybrook 2> /dev/null >> "$home/first-frame-daybrook.txt" || true
  "$bench" bare 2> /dev/null >> "$home/first-frame-bare.txt"
  "$bench" list 2> /dev/null >> "$home/first-frame-list.txt" || true
  "$bench" calendar 2> /dev/null >> "$home/first-frame-calendar.txt" || true
done
daybrook=$(median < "$home/first-frame-daybrook.txt")
bare=$(median < "$home/first-frame-bare.txt")
list=$(median < "$home/first-frame-list.txt")
calendar=$(median < "$home/first-frame-calendar.txt")
awk -v d="$daybrook" -v b="$bare" -v l="$list" -v c="$calendar" 'BEGIN {
  r = d / b
  printf "first frame, median of runs: daybrook %.1f ms, bare window %.1f ms, ratio %.2f (goal <= 1.30) %s\n", d, b, r, (r <= 1.3 ? "met" : "NOT met")
  q = l / b
  printf "first task cards of the list page: %.1f ms, ratio to the bare window %.2f (goal <= 1.50) %s\n", l, q, (q <= 1.5 ? "met" : "NOT met")
  k = c / l
  printf "first task chips of the calendar page: %.1f ms, ratio to the first cards of the list %.2f (goal <= 1.50) %s\n", c, k, (k <= 1.5 ? "met" : "NOT met")
}'
