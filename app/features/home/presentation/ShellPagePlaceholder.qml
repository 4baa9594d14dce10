import QtQuick
import Vellora

// Stands in for a page that the application does not have yet, and names it.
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
