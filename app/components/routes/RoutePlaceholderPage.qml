import QtQuick

// Stands in for a screen that is not part of the application yet, and names it.
Rectangle {
    property string pageName: ""

    color: "white"

    Text {
        anchors.centerIn: parent
        text: pageName
        font.pixelSize: 24
        color: "#212121"
        textFormat: Text.PlainText
    }
}
