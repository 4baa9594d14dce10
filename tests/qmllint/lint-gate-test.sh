#!/usr/bin/env bash
# The lint gate itself: it refuses calls it cannot resolve on the fixtures, and allows the still-pending modal
# host calls unless it lints strictly.
#   lint-gate-test.sh <qmllint> <Qt's QML folder> <build qml folder>
set -uo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
gate=(bash "$here/lint-module.sh" "$@")
status=0
fail() { echo "FAIL: $*"; status=1; }

out="$("${gate[@]}" "$here/fixtures/refused" 2>&1)" && fail "untyped calls passed"
grep -q 'UntypedCall.qml:9:.*"present" not found on type "QQuickItem"' <<<"$out" || fail "no fault for target.present: $out"
grep -q 'UntypedCall.qml:10:.*"callback" is a variant property' <<<"$out" || fail "no fault for the var callback: $out"

"${gate[@]}" "$here/fixtures/pending" >/dev/null 2>&1 || fail "a pending modal host call was refused"
out="$(VELLORA_QMLLINT_STRICT=1 "${gate[@]}" "$here/fixtures/pending" 2>&1)" && fail "strict lint passed a modal host call"
grep -q 'PendingRoute.qml:6:.*"present" not found' <<<"$out" || fail "strict lint names no fault: $out"
exit "$status"
