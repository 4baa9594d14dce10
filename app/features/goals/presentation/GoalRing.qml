pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vellora

// A goal card's progress ring: done of total. Its count stands beside it on the card (the hole has room for a few
// digits only). The track takes `trackColor`, which the card sets apart from its own fill.
Item {
    id: ring
    objectName: "goalRing"
    property int done: 0
    property int total: 0
    property color trackColor: ThemeProvider.surfaceVariant
    readonly property real value: total > 0 ? done / total : 0

    implicitWidth: 46
    implicitHeight: 46

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.trackColor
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
}
