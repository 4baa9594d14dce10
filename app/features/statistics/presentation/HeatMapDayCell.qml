pragma ComponentBehavior: Bound
import QtQuick

// One day square of the heat map, 26 px with corners rounded 5, in the colour of its number of tasks. A tap
// emits `tapped`.
Rectangle {
    id: cell
    objectName: "heatMapDay"
    property int year
    property int month
    required property int day
    required property int taskCount
    required property color fill
    signal tapped()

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
