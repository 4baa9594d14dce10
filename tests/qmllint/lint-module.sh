#!/usr/bin/env bash
# Lints every QML file of the application with qmllint against the built module, and fails when a warning is
# about one of our own types: a property, method or attached scope qmllint cannot find on them, a binding to a
# property they lack, a type it cannot resolve. It also fails on calls and reads it cannot resolve through an
# object typed only as a plain QObject or Item (where our objects hide: `ModalPresenter.host.backdrop`, a
# Loader's `item`), and on calls through a `var` property that may or may not hold a function. Warnings about
# Qt's own value types (maps, lists, colours, urls) only print.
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
untyped='not found on type "(QObject|QQuickItem)"|is a variant property\. It may or may not be a method'

# Sites qmllint cannot resolve that are allowed to stay, matched against the source line of the warning (Perl
# regular expressions). Qt's own: 6.4 describes Qt.inputMethod as a plain QObject.
allowed=('Qt\.inputMethod\.')
allowed_pattern="$(IFS='|'; echo "${allowed[*]}")"

output="$("$qmllint" -I "$import_dir" -I "$qt_qml" "${files[@]}" 2>&1 || true)"
# Each warning with the source line qmllint prints below it, joined by a tab.
warnings="$(printf '%s\n' "$output" | awk '/^Warning/ { if (w != "") print w; w = $0; next }
                                         w != "" { print w "\t" $0; w = "" }
                                         END { if (w != "") print w }')"
faults="$(
  {
    printf '%s\n' "$warnings" | grep -E "$ours" || true
    printf '%s\n' "$warnings" | grep -E "$untyped" | grep -vE "$ours" | grep -vP "\t.*($allowed_pattern)" || true
  } | cut -f1
)"
if [ -n "$faults" ]; then
  printf '%s\n' "$faults"
  echo "qmllint: $(printf '%s\n' "$faults" | wc -l) warning(s) about the application's own objects" >&2
  exit 1
fi
echo "qmllint: ${#files[@]} files, no warning about the application's own objects"
