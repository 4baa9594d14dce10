pragma ComponentBehavior: Bound
import QtQuick

// A goal's segmented bar: one equal segment per task in the given colours, 10 px high with fully rounded ends.
// The end segments are a clipped half circle beside a plain rectangle, so that no two shapes overlap (the
// colours may be translucent).
Item {
    id: bar
    objectName: "goalProgressBar"
    property var colors: []
    readonly property real segment: colors.length > 0 ? width / colors.length : 0
    readonly property real radius: height / 2

    implicitHeight: 10

    Repeater {
        model: bar.colors
        Item {
            id: piece
            required property var modelData
            required property int index
            readonly property bool first: index === 0
            readonly property bool last: index === bar.colors.length - 1
            readonly property real capLeft: first ? Math.min(bar.radius, bar.segment) : 0
            readonly property real capRight: last ? Math.min(bar.radius, bar.segment - capLeft) : 0
            x: index * bar.segment
            width: bar.segment
            height: bar.height

            Item {
                visible: piece.first
                width: piece.capLeft
                height: parent.height
                clip: true
                Rectangle { width: bar.height; height: bar.height; radius: bar.radius; color: piece.modelData }
            }
            Rectangle {
                x: piece.capLeft
                width: Math.max(0, piece.width - piece.capLeft - piece.capRight)
                height: parent.height
                color: piece.modelData
            }
            Item {
                visible: piece.last
                x: piece.width - piece.capRight
                width: piece.capRight
                height: parent.height
                clip: true
                Rectangle {
                    x: -(bar.height - parent.width)
                    width: bar.height
                    height: bar.height
                    radius: bar.radius
                    color: piece.modelData
                }
            }
        }
    }
}
