pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A full-width sliding segmented control. `segments` is the ordered list [{value, icon, label}]; a pick emits
// `valuePicked(value)`, never for a segment without a value. Tab reaches the control; Left and Right pick the
// neighbouring segment.
//
//   AppSegmentedControl { segments: [{value: "list", icon: "calendar", label: "List"}, ...]; value: view
//                         onValuePicked: v => view = v }
Rectangle {
    id: root
    property var segments: []
    property var value
    signal valuePicked(var value)

    readonly property int selectedIndex: {
        for (let i = 0; i < segments.length; ++i) if (segments[i].value === value) return i
        return -1
    }
    readonly property real segmentWidth: segments.length > 0 ? (width - 4) / segments.length : 0

    activeFocusOnTab: true
    Keys.onLeftPressed: root.step(-1)
    Keys.onRightPressed: root.step(1)
    // Picks the nearest segment with a value `by` steps away in that direction.
    function step(by: int): void {
        for (let i = selectedIndex + by; i >= 0 && i < segments.length; i += by) {
            const next = segments[i].value
            if (next !== undefined && next !== null) {
                valuePicked(next)
                return
            }
        }
    }
    AppFocusRing {
        shown: root.activeFocus
        cornerRadius: root.radius
    }

    implicitWidth: 320
    implicitHeight: 6 + 18 + 6 + 4 + 4
    radius: 9
    color: Qt.rgba(ThemeProvider.secondaryForeground.r, ThemeProvider.secondaryForeground.g,
                   ThemeProvider.secondaryForeground.b, 0.45)

    Rectangle {
        visible: root.selectedIndex >= 0
        x: 2 + root.selectedIndex * root.segmentWidth
        y: 2
        width: root.segmentWidth
        height: root.height - 4
        radius: 7
        color: ThemeProvider.background
        Behavior on x { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
    Row {
        x: 2
        y: 2
        Repeater {
            model: root.segments
            Item {
                id: segment
                required property var modelData
                width: root.segmentWidth
                height: root.height - 4
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    AppIcon {
                        name: segment.modelData.icon || ""
                        visible: !!segment.modelData.icon
                        size: 18
                        color: ThemeProvider.foreground
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    AppText {
                        role: TextRole.ButtonMedium
                        text: segment.modelData.label || ""
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: if (segment.modelData.value !== undefined && segment.modelData.value !== null) root.valuePicked(segment.modelData.value)
                }
            }
        }
    }
}
