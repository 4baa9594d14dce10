pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The row shared by the switch and checkbox tiles: optional icon, label, drawn control. The whole row is the hit
// target; a tap reports the negated value.
Item {
    id: root
    property string label
    property bool value: false
    property Component icon: null
    property Component control: null
    signal changed(bool value)

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(48, row.implicitHeight)
    // Reached with Tab; Space toggles it.
    activeFocusOnTab: true
    Keys.onSpacePressed: root.changed(!root.value)

    Rectangle {
        objectName: "focusRing"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -2
        radius: 10
        color: "transparent"
        border.width: 2
        border.color: ThemeProvider.foreground
    }

    Row {
        id: row
        width: root.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        AppSlot {
            id: iconLoader
            sourceComponent: root.icon
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            role: TextRole.RowTitle
            width: row.width - (root.icon !== null ? iconLoader.width + row.spacing : 0) - controlLoader.width - row.spacing
            text: root.label
            wrapMode: Text.Wrap
            anchors.verticalCenter: parent.verticalCenter
        }
        AppSlot {
            id: controlLoader
            sourceComponent: root.control
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.changed(!root.value)
    }
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: value
    Accessible.name: label
    Accessible.onToggleAction: root.changed(!root.value)
}
