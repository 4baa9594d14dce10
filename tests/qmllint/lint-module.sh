#!/usr/bin/env bash
# Lints every QML file of the application with qmllint against the built module, and fails when a warning is
# about one of our own types: a property, method or attached scope qmllint cannot find on them, a binding to a
# property they lack, a type it cannot resolve. Warnings about Qt's own types (maps, colours) only print.
#   lint-module.sh <qmllint> <Qt's QML folder> <build qml folder> <folder of QML sources>...
set -euo pipefail
qmllint="$1"
qt_qml="$2"
import_dir="$3"
shift 3
mapfile -t files < <(find "$@" -name '*.qml' | sort)

# Our type names: the module's QML files and the C++ types it exports.
types="$(
  {
    ls "$import_dir/Vellora" | sed -n 's/\.qml$//p'
    grep -o '"Vellora/[A-Za-z0-9_]*' "$import_dir/Vellora/app.qmltypes" | sed 's|"Vellora/||'
  } | sort -u | paste -sd'|'
)"
ours="on type \"(vellora::[A-Za-z0-9_:]+|($types))\"|Type \"vellora::|Binding assigned to|default property of incompatible type|unknown attached property scope|is used but it is not resolved|was not found\. Did you add"

output="$("$qmllint" -I "$import_dir" -I "$qt_qml" "${files[@]}" 2>&1 || true)"
faults="$(printf '%s\n' "$output" | grep '^Warning' | grep -E "$ours" || true)"
if [ -n "$faults" ]; then
  printf '%s\n' "$faults"
  echo "qmllint: $(printf '%s\n' "$faults" | wc -l) warning(s) about the application's own types" >&2
  exit 1
fi
echo "qmllint: ${#files[@]} files, no warning about the application's own types"
