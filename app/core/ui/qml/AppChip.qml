import QtQuick
import Vellora

// A selectable chip. Selected chips are filled with the foreground colour; with a `deleteAction` a selected chip
// shows a cross that runs only that action.
Rectangle {
    id: root
    property string label
    property bool selected: false
    property var tapAction: null
    property var deleteAction: null

    readonly property color textColor: selected ? ThemeProvider.background : ThemeProvider.foreground
    readonly property bool showsDelete: selected && typeof deleteAction === "function"

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16
    radius: 12
    color: selected ? ThemeProvider.foreground : ThemeProvider.surfaceVariant
    Behavior on color { ColorAnimation { duration: 150 } }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: if (typeof root.tapAction === "function") root.tapAction()
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        AppText {
            role: TextRole.LabelLarge
            text: root.label
            color: root.textColor
            anchors.verticalCenter: parent.verticalCenter
        }
        AppIcon {
            visible: root.showsDelete
            name: "close"
            size: 16
            color: root.textColor
            anchors.verticalCenter: parent.verticalCenter
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: root.deleteAction()
            }
        }
    }
    Accessible.role: Accessible.CheckBox
    Accessible.checked: selected
    Accessible.name: label
}
