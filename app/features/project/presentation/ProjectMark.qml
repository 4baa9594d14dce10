pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A project's initials in a rounded square.
Rectangle {
    id: mark
    property string initials
    property real side: 26
    property int textRole: TextRole.InitialsSmall

    width: side
    height: side
    color: ThemeProvider.surfaceVariant
    border.width: 1
    border.color: Qt.alpha(ThemeProvider.hint, 0.5)

    AppText {
        role: mark.textRole
        tone: TextTone.Hint
        anchors.centerIn: parent
        text: mark.initials
    }
}
