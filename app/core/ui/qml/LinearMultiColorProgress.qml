pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A thin bar: one equal segment per colour over the filled part, on a faint grey track.
Item {
    id: root
    property real value: 1
    property var colors: []
    property real barHeight: 5

    readonly property var layout: KitRules.progressLayout(value, colors.length, width > 0 ? width : NaN)

    implicitWidth: 100
    implicitHeight: barHeight

    Rectangle {
        width: root.layout.width
        height: root.barHeight
        radius: 2.5
        color: Qt.rgba(0x9E / 255, 0x9E / 255, 0x9E / 255, 51 / 255)
        clip: true
        Row {
            Repeater {
                model: root.colors
                Rectangle {
                    required property var modelData
                    width: root.layout.segment
                    height: root.barHeight
                    color: modelData
                }
            }
        }
    }
}
