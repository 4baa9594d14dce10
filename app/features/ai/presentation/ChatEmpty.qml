import QtQuick
import Vellora

// A chat without messages: the sparkle badge and the invitation to ask.
Item {
    id: root
    property string message

    Column {
        anchors.centerIn: parent
        width: Math.min(360, root.width - 32)
        spacing: 16
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: ThemeProvider.surfaceVariant
            AppIcon { anchors.centerIn: parent; name: "sparkle"; size: 30 }
        }
        AppText {
            width: parent.width
            role: TextRole.Content
            tone: TextTone.Secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.message
        }
    }
}
