#!/usr/bin/env bash
# Installs the official MCP client from npm, pinned with its whole dependency tree by the lock file in
# tests/features/mcp/interop, into a per-user cache outside the clone. The endpoint's interop test drives the
# server with it; tests/features/mcp/tools/CMakeLists.txt finds it by the same path. A finished install is kept.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../steps.sh"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
source_dir="$root/tests/features/mcp/interop"
lock_hash="$(sha1sum "$source_dir/package-lock.json" | cut -c1-12)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/vellora"
prefix="${VELLORA_MCP_CLIENT_PREFIX:-$cache_root/mcp-client-$lock_hash}"

if [ -f "$prefix/.complete" ]; then
  echo "MCP client is installed: $prefix"
  exit 0
fi

mkdir -p "$cache_root"
work="$(mktemp -d "$cache_root/mcp-client.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$work/"
cd "$work"
step "Installing the MCP client for the tests (npm ci)" "$network_remedy" \
  npm ci --omit=dev --ignore-scripts --no-audit --no-fund --loglevel=error
touch "$work/.complete"

rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
mv "$work" "$prefix"
echo "MCP client installed: $prefix"
