pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The drawn checkbox of AppCheckboxTile; it takes no input of its own.
Item {
    id: root
    property bool value: false
    readonly property var style: ThemeProvider.buttons["primary"]

    implicitWidth: 26
    implicitHeight: 26 + 2

    Rectangle {
        y: 2
        width: 26
        height: 26
        radius: 8
        color: root.value ? root.style.shadow : ThemeProvider.secondaryForeground
        Behavior on color { ColorAnimation { duration: 150 } }
    }
    Rectangle {
        width: 26
        height: 26
        radius: 8
        color: root.value ? root.style.background : ThemeProvider.surface
        border.width: root.value ? 0 : 2
        border.color: ThemeProvider.secondaryForeground
        Behavior on color { ColorAnimation { duration: 150 } }
        AppIcon {
            anchors.centerIn: parent
            visible: root.value
            name: "check"
            size: 18
            color: root.style.foreground
        }
    }
}
