import QtQuick
import Vellora

// Stands in for a page that the application does not have yet, and names it.
Rectangle {
    property string pageName

    color: ThemeProvider.scaffoldBackground

    AppText {
        role: TextRole.PlaceholderTitle
        tone: TextTone.Secondary
        anchors.centerIn: parent
        text: parent.pageName
    }
}
