pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A column's head: a 10 px dot in the column's colour when it has one, then its title, cut with an ellipsis.
Item {
    id: header
    property string title
    property color color: "transparent"
    property bool hasColor: false

    implicitHeight: Math.max(label.implicitHeight, 24)

    Rectangle {
        id: dot
        objectName: "kanbanColumnDot"
        visible: header.hasColor
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: header.color
    }
    AppText {
        id: label
        objectName: "kanbanColumnTitle"
        anchors.verticalCenter: parent.verticalCenter
        // By the colour, not by `visible`, which also turns false while the page is hidden.
        x: header.hasColor ? dot.width + 8 : 0
        width: header.width - x
        role: TextRole.RowTitle
        elide: Text.ElideRight
        text: header.title
    }
}
