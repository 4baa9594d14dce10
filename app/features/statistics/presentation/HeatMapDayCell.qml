pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One day square of the heat map, 26 px with corners rounded 5, in the colour of its number of tasks. A tap
// emits `tapped`. The keyboard's day (`keyed`) shows the focus ring and scrolls into view.
Rectangle {
    id: cell
    objectName: "heatMapDay"
    property int year
    property int month
    required property int day
    required property int taskCount
    required property color fill
    property bool keyed: false
    signal tapped()

    onKeyedChanged: if (keyed) FocusReveal.reveal(cell)
    Component.onCompleted: if (keyed) FocusReveal.reveal(cell)
    AppFocusRing {
        shown: cell.keyed
        spread: 2
        cornerRadius: cell.radius
    }

    width: 26
    height: 26
    radius: 5
    color: fill

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.tapped()
    }
}
