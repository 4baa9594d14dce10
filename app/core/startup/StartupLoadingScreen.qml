pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// Shown until the main view is ready: a plain white area with a centred, spinning amber ring. It uses nothing
// of the theme, which is not attached yet.
Rectangle {
    id: screen

    color: "white"

    // Why the start takes long, when it is waiting for something outside the app; empty otherwise.
    property string message: ""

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

    Text {
        objectName: "startupWaitMessage"
        anchors.top: ring.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, screen.width - 32)
        visible: screen.message !== ""
        text: screen.message
        color: "#5F6368"
        font.pixelSize: 14
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
}
