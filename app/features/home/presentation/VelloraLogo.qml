pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vellora

// The application's logo: a sunrise over a brook in a rounded square, drawn as vectors at any size.
Item {
    id: root
    property real size: 40
    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: root.size * 0.28
        color: ThemeProvider.foreground
    }
    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: "transparent"
            fillColor: "#FFFF9800"
            scale: Qt.size(root.size / 40, root.size / 40)
            PathSvg { path: "M11 22 A9 9 0 0 1 29 22 Z" }
        }
        ShapePath {
            strokeColor: ThemeProvider.background
            strokeWidth: root.size / 16
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            scale: Qt.size(root.size / 40, root.size / 40)
            PathSvg { path: "M8 26.5 C12 24 16 29 20 26.5 C24 24 28 29 32 26.5 M11 31.5 C14.5 29.5 18 33.5 21.5 31.5 C25 29.5 27 32 29 31.5" }
        }
    }
}
