#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt. Safe to run again: apt-get skips what is there.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/steps.sh"
mapfile -t packages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$here/packages.txt")

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
# Another package manager (a desktop's updater, say) may hold the package lock: wait for it this long.
lock_minutes=5

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js and npm fetch the pinned MCP client and llama.cpp sources; keep an existing installation.
if ! command -v npm >/dev/null 2>&1; then missing+=(nodejs npm); fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "${#sudo_cmd[@]}" -gt 0 ] && ! command -v sudo >/dev/null 2>&1; then
    fail "Installing Debian packages" "this needs root, and sudo is not installed" \
      "run the same command as root once, or install these packages as root: ${missing[*]}"
  fi
  echo "(apt-get waits up to $lock_minutes minutes while another package manager holds the package lock)"
  export DEBIAN_FRONTEND=noninteractive
  apt_options=(-q -o "DPkg::Lock::Timeout=$((lock_minutes * 60))")
  apt_remedy="if another package manager held the lock, let it finish and run again; if sudo refused, run as a \
user who may use sudo or as root; otherwise $network_remedy"
  step --show "Updating the package lists (apt-get update)" "$apt_remedy" \
    "${sudo_cmd[@]}" apt-get update "${apt_options[@]}"
  step --show "Installing Debian packages (apt-get install)" "$apt_remedy" \
    "${sudo_cmd[@]}" apt-get install -y "${apt_options[@]}" --no-install-recommends "${missing[@]}"
else
  echo "All Debian packages are installed."
fi
