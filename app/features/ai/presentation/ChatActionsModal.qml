pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A chat's actions (the route "/chats/actions"), titled with the chat's title: "Rename chat" closes it with
// "rename", "Delete chat" with "delete"; the chats page carries the choice out (the rename modal, or the deletion
// at once, without asking again).
AppModalBody {
    id: modal
    objectName: "chatActionsModal"
    property real chatId: 0
    property string chatTitle
    readonly property var texts: LocaleChanger.localizations
    // Set by the modal host.
    property ModalRoute modalRoute: null

    title: chatTitle !== "" ? chatTitle : texts.aiChatNew

    AppButton {
        objectName: "renameChatButton"
        size: AppButtonModel.Large
        text: modal.texts.aiChatRename
        onClicked: { if (modal.modalRoute) modal.modalRoute.pop("rename") }
    }
    AppButton {
        objectName: "deleteChatButton"
        size: AppButtonModel.Large
        type: AppButtonModel.Danger
        text: modal.texts.aiChatDelete
        onClicked: { if (modal.modalRoute) modal.modalRoute.pop("delete") }
    }
}
