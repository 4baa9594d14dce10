#!/usr/bin/env bash
# A first run without the network stops with what it was doing, npm's own reason and what to do, and leaves
# nothing half-built in the cache. npm is pointed at a closed port on this machine, in a throwaway home.
#   SetupStepsTest.sh <source folder>
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

offline() {
  env -u VELLORA_LLAMA_PREFIX -u VELLORA_MCP_CLIENT_PREFIX HOME="$work/home" XDG_CACHE_HOME="$work/cache" \
    npm_config_cache="$work/npm" npm_config_registry=http://127.0.0.1:9/ npm_config_fetch_retries=0 npm_config_userconfig="$work/npmrc" \
    bash "$@"
}

for step in setup.d/50-llama.sh setup.d/tests/40-mcp-client.sh; do
  status=0
  offline "$source_dir/scripts/$step" >"$work/out" 2>&1 || status=$?
  [ "$status" -ne 0 ] || fail "$step succeeded offline"
  grep -q '^error: .* failed: npm exited with code' "$work/out" || fail "$step does not say what failed: $(cat "$work/out")"
  grep -q 'ECONNREFUSED' "$work/out" || fail "$step hides npm's reason: $(cat "$work/out")"
  grep -q '^what to do: .*online' "$work/out" || fail "$step does not say what to do: $(cat "$work/out")"
  if find "$work/cache/vellora" -mindepth 1 -maxdepth 1 | grep -q .; then
    fail "$step left files in the cache: $(ls "$work/cache/vellora")"
  fi
done

# A step that fails with output passed through says so instead of repeating it.
status=0
(source "$source_dir/scripts/steps.sh" && step --show "Trying" "try again" false) >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a failed step exits with $status, not the tool's 1"
grep -q '^error: Trying failed: false exited with code 1' "$work/out" || fail "$(cat "$work/out")"
grep -q '^what to do: try again' "$work/out" || fail "$(cat "$work/out")"
echo "PASS"
