pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The drawn switch of AppSwitchTile, in the primary button's colours; it takes no input of its own.
Rectangle {
    id: root
    property bool value: false
    readonly property var style: ThemeProvider.buttons["primary"]

    implicitWidth: 50
    implicitHeight: 30
    radius: 11
    color: value ? style.background : (ThemeProvider.colorScheme.dark ? "#FF1C1C1C" : "#FFE2E1E1")
    Behavior on color { ColorAnimation { duration: 150 } }

    Item {
        x: root.value ? root.width - 3 - width : 3
        y: 3
        width: 22
        height: 22 + 2
        Behavior on x { NumberAnimation { duration: 150; easing.type: Easing.OutCubic } }
        Rectangle {
            y: 2
            width: 22
            height: 22
            radius: 8
            color: root.value ? Qt.rgba(0, 0, 0, 0.35) : root.style.shadow
        }
        Rectangle {
            width: 22
            height: 22
            radius: 8
            color: root.value ? root.style.foreground : root.style.background
        }
    }
}
