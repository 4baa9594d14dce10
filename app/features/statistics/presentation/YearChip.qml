pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A year's pill in the heat map's strip: filled with `selectedColor` (the heat map's) and its number in weight 600
// when selected, else with the surface colour and weight 500; the fill changes over 200 ms. A tap emits `tapped`.
Rectangle {
    id: root
    objectName: "yearChip"
    property int year
    property bool isSelected: false
    property color selectedColor
    signal tapped()

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 32
    width: implicitWidth
    height: implicitHeight
    radius: 20
    color: isSelected ? selectedColor : ThemeProvider.surface
    Behavior on color { ColorAnimation { duration: 200 } }

    activeFocusOnTab: true
    Keys.onSpacePressed: root.tapped()
    Keys.onReturnPressed: root.tapped()
    Keys.onEnterPressed: root.tapped()
    AppFocusRing {
        shown: root.activeFocus
        cornerRadius: root.radius
    }

    AppText {
        id: label
        anchors.centerIn: parent
        role: TextRole.LabelLarge
        text: String(root.year)
        color: root.isSelected ? "white" : ThemeProvider.foreground
        font.weight: root.isSelected ? Font.DemiBold : Font.Medium
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.tapped()
    }
}
