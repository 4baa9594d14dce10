pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A chat's new title (the route "/chats/rename"): the field starts with the current title; "Update" is enabled
// while the text is not blank, stores it trimmed and closes the modal. A failed rename keeps the modal open.
AppModalBody {
    id: modal
    objectName: "chatRenameModal"
    property real chatId: 0
    property string chatTitle
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: rename
    // Set by the modal host.
    property ModalRoute modalRoute: null

    title: texts.aiChatRename

    ChatRenameModel {
        id: rename
        chatId: modal.chatId
        text: modal.chatTitle
        onSaved: { if (modal.modalRoute) modal.modalRoute.pop(true) }
    }

    AppTextField {
        id: field
        objectName: "chatTitleField"
        hint: modal.texts.title
        maxLines: 1
        text: modal.chatTitle
        onTextChanged: rename.text = text
        onAccepted: rename.save()
        Component.onCompleted: field.forceActiveFocus()
    }
    AppButton {
        objectName: "updateChatButton"
        size: AppButtonModel.Large
        text: modal.texts.update
        enabled: rename.canSave
        isLoading: rename.saving
        onClicked: rename.save()
    }
}
