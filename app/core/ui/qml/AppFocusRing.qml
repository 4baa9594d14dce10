import QtQuick
import Vellora

// The keyboard focus ring of a control: a 2-px line in the theme's foreground, `spread` px outside its parent
// (inside it with a negative spread), following the parent's corners, shown only while `shown` (the control has
// the active focus), so a keyboard user sees where Tab went.
//
//   Rectangle { id: field; radius: 16; AppFocusRing { shown: root.activeFocus; cornerRadius: field.radius } }
Rectangle {
    property bool shown: false
    property real spread: 3
    property real cornerRadius: 0

    objectName: "focusRing"
    visible: shown
    anchors.fill: parent
    anchors.margins: -spread
    radius: Math.max(0, cornerRadius + spread)
    color: "transparent"
    border.width: 2
    border.color: ThemeProvider.foreground
}
