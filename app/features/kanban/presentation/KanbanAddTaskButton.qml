pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The foot of a column: an add icon and "Add task", tappable across the column's width; Tab reaches it and
// Enter or Space taps it.
Item {
    id: button
    objectName: "kanbanAddTaskButton"
    signal tapped()

    implicitHeight: 40
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: label.text
    Accessible.onPressAction: button.tapped()
    Keys.onReturnPressed: button.tapped()
    Keys.onEnterPressed: button.tapped()
    Keys.onSpacePressed: button.tapped()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: ThemeProvider.foreground
        opacity: area.pressed ? 0.08 : area.containsMouse ? 0.04 : 0
    }
    Row {
        anchors.centerIn: parent
        spacing: 6
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "add"
            size: 18
            color: ThemeProvider.secondaryForeground
        }
        AppText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            role: TextRole.RowLabel
            tone: TextTone.Secondary
            text: "Add task"
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: button.tapped()
    }
    AppFocusRing {
        shown: button.activeFocus
        cornerRadius: 12
    }
}
