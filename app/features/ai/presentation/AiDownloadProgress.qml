pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A download's bar: filled to `value` (0..1), or a moving stripe while the download has no value yet (< 0).
Rectangle {
    id: bar
    property real value: -1
    readonly property bool indeterminate: value < 0

    implicitHeight: 6
    radius: 3
    color: ThemeProvider.surfaceVariant
    clip: true
    Accessible.role: Accessible.ProgressBar
    Accessible.description: indeterminate ? "" : Math.round(value * 100) + " %"

    Rectangle {
        id: fill
        height: parent.height
        radius: 3
        color: "#FF9D8CF0"
        width: bar.indeterminate ? bar.width / 3 : Math.max(0, Math.min(1, bar.value)) * bar.width
        NumberAnimation on x {
            running: bar.indeterminate && bar.visible
            from: -bar.width / 3
            to: bar.width
            duration: 1200
            loops: Animation.Infinite
        }
        Binding on x { when: !bar.indeterminate; value: 0 }
    }
}
