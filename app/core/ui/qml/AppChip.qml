pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A selectable chip: a tap emits `tapped`. Selected chips are filled with the foreground colour; with an
// `onDeleteClicked` handler a selected chip shows a cross, whose tap emits only `deleteClicked`. Tab reaches the
// chip: Space or Enter taps it, Delete or Backspace clicks its cross.
Rectangle {
    id: root
    property string label
    property bool selected: false
    signal tapped()
    signal deleteClicked()

    readonly property color textColor: selected ? ThemeProvider.background : ThemeProvider.foreground
    readonly property bool showsDelete: selected && handlers.deleteClicked

    // Read once the chip is completed: a handler given later shows no cross.
    QtObject {
        id: handlers
        property bool deleteClicked: false
    }
    Component.onCompleted: handlers.deleteClicked = KitSignals.hasHandler(root, "deleteClicked")

    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 16
    radius: 12
    color: selected ? ThemeProvider.foreground : ThemeProvider.surfaceVariant
    Behavior on color { ColorAnimation { duration: 150 } }

    activeFocusOnTab: true
    Keys.onSpacePressed: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    Keys.onDeletePressed: if (root.showsDelete) root.deleteClicked()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Backspace && root.showsDelete) {
            root.deleteClicked()
            event.accepted = true
        }
    }
    AppFocusRing {
        shown: root.activeFocus
        cornerRadius: root.radius
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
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
                onClicked: root.deleteClicked()
            }
        }
    }
    Accessible.role: Accessible.CheckBox
    Accessible.checked: selected
    Accessible.name: label
}
