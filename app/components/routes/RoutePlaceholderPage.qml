import QtQuick
import Vellora

// Stands in for a screen that the application does not have yet, and names it: the one placeholder of routes
// and shell pages alike.
Rectangle {
    property string pageName

    color: ThemeProvider.scaffoldBackground

    Text {
        anchors.centerIn: parent
        text: parent.pageName
        textFormat: Text.PlainText
        color: ThemeProvider.secondaryForeground
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 22
        font.weight: Font.DemiBold
    }
}
