import QtQuick

// The page the module shows until its full start-up sequence is in place.
Rectangle {
    anchors.fill: parent
    color: "white"

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Vellora"
            font.pixelSize: 32
            color: "#212121"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Application module loaded"
            font.pixelSize: 16
            color: "#757575"
        }
    }
}
