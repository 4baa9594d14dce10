import QtQuick
import Vellora

// A project's initials in a rounded square.
Rectangle {
    id: mark
    property string initials
    property real side: 26
    property real fontSize: 11

    width: side
    height: side
    color: ThemeProvider.surfaceVariant
    border.width: 1
    border.color: Qt.alpha(ThemeProvider.hint, 0.5)

    Text {
        anchors.centerIn: parent
        text: mark.initials
        textFormat: Text.PlainText
        color: ThemeProvider.hint
        font.family: ThemeProvider.fontFamily
        font.pixelSize: mark.fontSize
        font.weight: Font.DemiBold
    }
}
