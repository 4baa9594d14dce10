import QtQuick
import QtQuick.Shapes
import Vellora

// The line icons of the project screens, on a 24-unit grid: "search", "chevron_right", "folder", "label".
Item {
    id: root
    property string name
    property color color: ThemeProvider.iconColor
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    readonly property var paths: ({
        "search": "M10.5 4 A6.5 6.5 0 1 0 10.5 17 A6.5 6.5 0 1 0 10.5 4 M15.3 15.3 L20 20",
        "chevron_right": "M9.5 5.5 L16 12 L9.5 18.5",
        "folder": "M3 6 H9.5 L11.5 8 H21 V19 H3 Z",
        "label": "M3.5 6 H16 L21 12 L16 18 H3.5 Z"
    })

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: root.color
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            scale: Qt.size(root.size / 24, root.size / 24)
            PathSvg { path: root.paths[root.name] || "" }
        }
    }
}
