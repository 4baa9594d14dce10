#!/usr/bin/env bash
# The lint gate itself: it refuses calls and reads it cannot resolve on the fixtures.
#   lint-gate-test.sh <qmllint> <Qt's QML folder> <build qml folder>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
gate=(bash "$here/lint-module.sh" "$@")
status=0
fail() { echo "FAIL: $*"; status=1; }

out="$("${gate[@]}" "$here/fixtures/refused" 2>&1)" && fail "untyped calls passed"
grep -q 'UntypedCall.qml:9:.*"present" not found on type "QQuickItem"' <<<"$out" || fail "no fault for target.present: $out"
grep -q 'UntypedCall.qml:10:.*"callback" is a variant property' <<<"$out" || fail "no fault for the var callback: $out"

exit "$status"
