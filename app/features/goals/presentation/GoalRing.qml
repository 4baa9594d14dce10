pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vellora

// A goal card's progress ring: done of total, with the count in the middle.
Item {
    id: ring
    property int done: 0
    property int total: 0
    readonly property real value: total > 0 ? done / total : 0

    implicitWidth: 46
    implicitHeight: 46

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: ThemeProvider.surfaceVariant
            strokeWidth: 6
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: 23; centerY: 23; radiusX: 20; radiusY: 20; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: "#2FA866"
            strokeWidth: ring.value > 0 ? 6 : 0
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 23; centerY: 23; radiusX: 20; radiusY: 20
                startAngle: -90
                sweepAngle: 360 * ring.value
            }
        }
    }
    AppText {
        objectName: "goalRingText"
        anchors.centerIn: parent
        font.pixelSize: 11
        font.weight: Font.ExtraBold
        text: ring.done + "/" + ring.total
    }
}
