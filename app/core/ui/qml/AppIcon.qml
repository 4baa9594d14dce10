pragma ComponentBehavior: Bound
import QtQuick
import Vellora
import QtQuick.Shapes

// The kit's line icons, drawn as vector paths on a 24-unit grid: "arrow_back", "close", "arrow_drop_down",
// "check", "add", "delete", "edit", "more_vert", "settings", "calendar", "schedule", "palette", "search",
// "chevron_right", "folder", "label", "filter", "arrow_up", "dash", "arrow_down", "sparkle", "download", "copy",
// "mic_outlined", "stop_circle", "task_done", "flag", "hub", "chat_bubble", "link", "checklist", "stop",
// "arrow_upward", "chevron_left", "today", "view_week", "pause", "play", "tune", "refresh".
Item {
    id: root
    property string name
    property color color: ThemeProvider.iconColor
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    readonly property var paths: ({
        "arrow_back": "M20 12 H4 M10 5.5 L3.5 12 L10 18.5",
        "close": "M6 6 L18 18 M18 6 L6 18",
        "check": "M4.5 12.5 L9.5 17.5 L19.5 6.5",
        "add": "M12 4.5 V19.5 M4.5 12 H19.5",
        "delete": "M4 6.5 H20 M9.5 6.5 V4 H14.5 V6.5 M6.5 6.5 L7.5 20 H16.5 L17.5 6.5 M10 10 V16.5 M14 10 V16.5",
        "edit": "M4 20 L4.8 16 L15.5 5.3 L18.7 8.5 L8 19.2 Z M13.5 7.3 L16.7 10.5",
        "settings": "M12 8.5 A3.5 3.5 0 1 0 12 15.5 A3.5 3.5 0 1 0 12 8.5 M12 2.5 V5 M12 19 V21.5 M2.5 12 H5 M19 12 H21.5 M5.3 5.3 L7 7 M17 17 L18.7 18.7 M5.3 18.7 L7 17 M17 7 L18.7 5.3",
        "calendar": "M4 6 H20 V20 H4 Z M4 10 H20 M8 3.5 V7.5 M16 3.5 V7.5",
        "schedule": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M12 7 V12 L15.5 14",
        "palette": "M12 3 A9 9 0 1 0 12 21 C13.5 21 13.5 19.5 12.8 18.7 C12 17.8 12.6 16.5 13.8 16.5 H16 A5 5 0 0 0 21 11.5 C21 6.8 17 3 12 3",
        "search": "M10.5 4 A6.5 6.5 0 1 0 10.5 17 A6.5 6.5 0 1 0 10.5 4 M15.3 15.3 L20 20",
        "chevron_right": "M9.5 5.5 L16 12 L9.5 18.5",
        "chevron_left": "M14.5 5.5 L8 12 L14.5 18.5",
        "today": "M4 6 H20 V20 H4 Z M4 10 H20 M8 3.5 V7.5 M16 3.5 V7.5 M8 13 H12 V17 H8 Z",
        "view_week": "M4 5 H20 V19 H4 Z M9.3 5 V19 M14.7 5 V19",
        "folder": "M3 6 H9.5 L11.5 8 H21 V19 H3 Z",
        "label": "M3.5 6 H16 L21 12 L16 18 H3.5 Z",
        "filter": "M4 7 H20 M7 12 H17 M10 17 H14",
        "arrow_up": "M6 15 L12 9 L18 15",
        "dash": "M6 12 H18",
        "arrow_down": "M6 9 L12 15 L18 9",
        "sparkle": "M10 4 C10.7 8.6 12.4 10.3 17 11 C12.4 11.7 10.7 13.4 10 18 C9.3 13.4 7.6 11.7 3 11 C7.6 10.3 9.3 8.6 10 4 Z M18 3 V7 M16 5 H20",
        "download": "M12 4 V15 M7 10.5 L12 15.5 L17 10.5 M5 19.5 H19",
        "copy": "M9 9 H19.5 V20 H9 Z M15 9 V4 H4.5 V15 H9",
        "mic_outlined": "M12 3.5 A2.8 2.8 0 0 0 9.2 6.3 V11.7 A2.8 2.8 0 0 0 14.8 11.7 V6.3 A2.8 2.8 0 0 0 12 3.5 M6 11.5 A6 6 0 0 0 18 11.5 M12 17.5 V20.5",
        "stop_circle": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M9.5 9.5 H14.5 V14.5 H9.5 Z",
        "task_done": "M20 11 A8.5 8.5 0 1 1 15.5 4.3 M8 11 L11.5 14.5 L20 6",
        "flag": "M5.5 21 V3.5 M5.5 4 H17.5 L15.5 8 L17.5 12 H5.5",
        "chat_bubble": "M4 4.5 H20 V16.5 H8 L4 20 Z",
        "link": "M10 14 A3.5 3.5 0 0 0 15 14 L18 11 A3.5 3.5 0 0 0 13 6 L11.8 7.2 M14 10 A3.5 3.5 0 0 0 9 10 L6 13 A3.5 3.5 0 0 0 11 18 L12.2 16.8",
        "checklist": "M4 6.5 L5.5 8 L8 5 M4 12.5 L5.5 14 L8 11 M4 18.5 L5.5 20 L8 17 M11 6.5 H20 M11 12.5 H20 M11 18.5 H20",
        "stop": "M7 7 H17 V17 H7 Z",
        "arrow_upward": "M12 19.5 V5 M5.5 11.5 L12 5 L18.5 11.5",
        "pause": "M8.5 5.5 V18.5 M15.5 5.5 V18.5",
        "play": "M7.5 5 L18.5 12 L7.5 19 Z",
        "tune": "M4 7 H13 M17 7 H20 M15 4.5 V9.5 M4 17 H7 M11 17 H20 M9 14.5 V19.5",
        "refresh": "M19.5 12 A7.5 7.5 0 1 1 17 6.4 M19.5 4 V8.5 H15",
        "hub": "M12 9.5 A2.5 2.5 0 1 0 12 14.5 A2.5 2.5 0 1 0 12 9.5 M12 3 V9.5 M12 14.5 V21 M4.2 7.5 L9.8 10.8 M14.2 13.2 L19.8 16.5 M4.2 16.5 L9.8 13.2 M14.2 10.8 L19.8 7.5"
    })
    readonly property bool filled: name === "arrow_drop_down" || name === "more_vert"

    Shape {
        anchors.fill: parent
        visible: !root.filled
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
    Shape {
        anchors.fill: parent
        visible: root.filled
        ShapePath {
            strokeColor: "transparent"
            fillColor: root.color
            scale: Qt.size(root.size / 24, root.size / 24)
            PathSvg {
                path: root.name === "arrow_drop_down" ? "M7 10 L12 15 L17 10 Z"
                    : "M12 4 A2 2 0 1 0 12 8 A2 2 0 1 0 12 4 M12 10 A2 2 0 1 0 12 14 A2 2 0 1 0 12 10 M12 16 A2 2 0 1 0 12 20 A2 2 0 1 0 12 16"
            }
        }
    }
}
