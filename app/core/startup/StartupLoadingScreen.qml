pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Shown until the main view is ready: a plain white area with a centred, spinning amber ring. It uses nothing
// of the theme, which is not attached yet.
Rectangle {
    id: screen

    color: "white"

    Shape {
        id: ring

        readonly property real stroke: 4
        readonly property real size: 36

        anchors.centerIn: parent
        width: size
        height: size

        ShapePath {
            strokeColor: "#FFC107"
            strokeWidth: ring.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: ring.size / 2
                centerY: ring.size / 2
                radiusX: (ring.size - ring.stroke) / 2
                radiusY: (ring.size - ring.stroke) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1333
            loops: Animation.Infinite
            running: screen.visible
        }
    }
}
