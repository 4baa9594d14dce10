pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Stands in for a screen that the application does not have yet, and names it: the one placeholder of routes
// and shell pages alike.
Rectangle {
    property string pageName

    // Shown in a modal, it is as high as a small dialog.
    implicitHeight: 240
    color: ThemeProvider.scaffoldBackground

    AppText {
        role: TextRole.PlaceholderTitle
        tone: TextTone.Secondary
        anchors.centerIn: parent
        text: parent.pageName
    }
}
