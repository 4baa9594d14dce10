pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Vellora

// Line icons of the shell, settings and onboarding, drawn as vector paths on a 24-unit grid and named as the
// screens name them; a name the shell does not draw falls back to the kit's icons.
Item {
    id: root
    property string name
    property color color: ThemeProvider.iconColor
    property real size: 24

    implicitWidth: size
    implicitHeight: size

    readonly property var paths: ({
        "calendar_month_outlined": "M4 6 H20 V20 H4 Z M4 10 H20 M8 3.5 V7.5 M16 3.5 V7.5 M8 13.5 H9 M12 13.5 H13 M16 13.5 H17 M8 16.5 H9 M12 16.5 H13",
        "calendar_today": "M4 6 H20 V20 H4 Z M4 10 H20 M8 3.5 V7.5 M16 3.5 V7.5",
        "task_alt_rounded": "M20 11 A8.5 8.5 0 1 1 15.5 4.3 M8 11.5 L11.5 15 L20.5 5.5",
        "task_alt": "M20 11 A8.5 8.5 0 1 1 15.5 4.3 M8 11.5 L11.5 15 L20.5 5.5",
        "view_kanban_outlined": "M4 4 H20 V20 H4 Z M9.3 4 V20 M14.7 4 V20 M6 7 V13 M11.5 7 V16 M17 7 V11",
        "hub_outlined": "M12 9.5 A2.5 2.5 0 1 0 12 14.5 A2.5 2.5 0 1 0 12 9.5 M12 9.5 V5 M12 3 A1.5 1.5 0 1 0 12 6 M9.8 13.3 L5.8 15.8 M4.5 15.5 A1.5 1.5 0 1 0 4.6 18.5 M14.2 13.3 L18.2 15.8 M19.5 15.5 A1.5 1.5 0 1 1 19.4 18.5",
        "flag_outlined": "M5.5 21 V3.5 M5.5 4 H17.5 L15.5 8 L17.5 12 H5.5",
        "view_timeline_outlined": "M3.5 4 H20.5 V20 H3.5 Z M6.5 8 H13 M10 12 H17.5 M8 16 H14.5",
        "chat_bubble_outline": "M4 4.5 H20 V16.5 H8 L4 20 Z",
        "brightness_6": "M12 3 L14.8 5.8 H18.2 V9.2 L21 12 L18.2 14.8 V18.2 H14.8 L12 21 L9.2 18.2 H5.8 V14.8 L3 12 L5.8 9.2 V5.8 H9.2 Z M12 8 A4 4 0 0 1 12 16",
        "language": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M3 12 H21 M12 3 C8.5 7 8.5 17 12 21 M12 3 C15.5 7 15.5 17 12 21",
        "view_quilt_outlined": "M3.5 5 H20.5 V19 H3.5 Z M9.5 5 V19 M9.5 12 H20.5 M15 12 V19",
        "support_agent": "M5 13 V11 A7 7 0 0 1 19 11 V13 M4 12.5 H6.5 V17 H4 Z M17.5 12.5 H20 V17 H17.5 Z M18.5 17 C18.5 19.5 16 20.5 13 20.5 H12",
        "privacy_tip": "M12 3 L19.5 6 V11.5 C19.5 16 16.3 19.6 12 21 C7.7 19.6 4.5 16 4.5 11.5 V6 Z M12 10.5 V15.5 M12 7.5 V8",
        "notifications_outlined": "M6 17 V11 A6 6 0 0 1 18 11 V17 L19.5 18.5 H4.5 Z M10 21 H14",
        "notifications_active": "M6 17 V11 A6 6 0 0 1 18 11 V17 L19.5 18.5 H4.5 Z M10 21 H14 M3 9 C3 6.5 4 4.5 5.5 3 M21 9 C21 6.5 20 4.5 18.5 3",
        "star_rounded": "M12 3.5 L14.6 8.9 L20.5 9.7 L16.2 13.8 L17.3 19.6 L12 16.8 L6.7 19.6 L7.8 13.8 L3.5 9.7 L9.4 8.9 Z",
        "web": "M3 5 H21 V19 H3 Z M3 9 H21 M6 7 H6.5 M8.5 7 H9",
        "apple": "M12 7.5 C10.5 6.5 7.5 6.5 6 8.5 C4.2 11 5 15.5 7.5 18.8 C8.7 20.3 9.8 20.3 11 19.7 C11.7 19.4 12.3 19.4 13 19.7 C14.2 20.3 15.3 20.3 16.5 18.8 C17.4 17.6 18 16.5 18.4 15.3 C16.5 14.5 15.7 12 16.8 10.2 C17.1 9.7 17.5 9.3 18 9 C16.5 6.6 13.5 6.5 12 7.5 M12 7 C12 5 13.3 3.5 15 3.2",
        "computer": "M4 5 H20 V16 H4 Z M2.5 19.5 H21.5 M9 16 L8.5 19.5 M15 16 L15.5 19.5",
        "send": "M3.5 20 L21 12 L3.5 4 L6 12 Z M6 12 H13",
        "code": "M8.5 7 L3.5 12 L8.5 17 M15.5 7 L20.5 12 L15.5 17 M13.5 4.5 L10.5 19.5",
        "delete_forever_outlined": "M4 6.5 H20 M9.5 6.5 V4 H14.5 V6.5 M6.5 6.5 L7.5 20 H16.5 L17.5 6.5 M10 11 L14 15.5 M14 11 L10 15.5",
        "warning_amber_rounded": "M12 3.5 L21.5 20 H2.5 Z M12 9.5 V14.5 M12 17 V17.5",
        "insights": "M3.5 17.5 L9 12 L13 15 L20.5 7 M17 7 H20.5 V10.5 M18 2.5 L18.7 4.3 L20.5 5 L18.7 5.7 L18 7.5",
        "show_chart": "M3.5 18.5 L9 12 L13 15.5 L20.5 6.5 M3.5 21 H20.5",
        "check_circle": "M12 3 A9 9 0 1 0 12 21 A9 9 0 1 0 12 3 M7.5 12.5 L10.5 15.5 L16.5 9",
        "mic": "M12 3 A3 3 0 0 0 9 6 V12 A3 3 0 0 0 15 12 V6 A3 3 0 0 0 12 3 M5.5 11.5 A6.5 6.5 0 0 0 18.5 11.5 M12 18 V21",
        "folder_outlined": "M3 6 H9.5 L11.5 8 H21 V19 H3 Z"
    })
    readonly property bool own: paths[name] !== undefined

    Shape {
        anchors.fill: parent
        visible: root.own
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
    AppIcon {
        visible: !root.own
        name: root.own ? "" : root.name
        size: root.size
        color: root.color
    }
}
