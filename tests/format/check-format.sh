#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what the committed .clang-format makes of it, and names the
# files.
#   check-format.sh <clang-format> <source root>
set -euo pipefail
clang_format="$1"
root="$2"
cd "$root"
mapfile -t files < <(find app runner tests bench \( -name '*.cpp' -o -name '*.h' \) | sort)
# One run over every file; each difference is reported as "<file>:<line>:<column>: error: code should be ...".
report="$("$clang_format" --dry-run -Werror --style=file "${files[@]}" 2>&1 || true)"
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ "${#unformatted[@]}" -gt 0 ]; then
  printf 'not formatted: %s\n' "${unformatted[@]}"
  echo "Run: clang-format -i <file> (the style is the committed .clang-format)" >&2
  exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
