import QtQuick
import Vellora

// The desktop pane while no chat is open: a muted message and a button that starts a chat.
Item {
    id: root
    property string message
    property string actionLabel
    signal newClicked()

    Column {
        anchors.centerIn: parent
        width: Math.min(360, root.width - 32)
        spacing: 12
        AppText {
            width: parent.width
            role: TextRole.Content
            tone: TextTone.Secondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.message
        }
        AppButton {
            objectName: "noChatNewButton"
            anchors.horizontalCenter: parent.horizontalCenter
            size: AppButtonModel.Large
            icon: "add"
            text: root.actionLabel
            onClicked: root.newClicked()
        }
    }
}
