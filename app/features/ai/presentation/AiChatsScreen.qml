pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The chats page of the home shell: the active project's chats, newest first. On the desktop layout the list
// sits in a 280 px pane beside the open chat (none when the page is first shown); on the mobile layout the list
// fills the page and a chat opens as a page of its own. Without an active project the page is empty.
Item {
    id: screen
    objectName: "aiChatsScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: page
    readonly property bool desktop: ThemeProvider.isDesktop(Window.width)
    // The chat beside the list, 0 for none; a change makes a new chat screen.
    readonly property real paneChatId: desktop ? page.openChatId : 0
    // "New chat" was pressed and its chat is not shown yet: it opens with the focus on its input, so the user types
    // at once instead of tabbing there from the button.
    property bool newChatWanted: false

    AiChatsScreenModel {
        id: page
        onOpenRequested: (chatId, title) => {
            screen.newChatWanted = false
            Navigator.push("/chat", { chatId: chatId, title: title, focusesInput: true })
        }
        onPendingDeleteChanged: {
            if (pendingDeleteId !== 0) undoBar.show(screen.texts.aiChatDeleted)
            else undoBar.hide()
        }
    }
    // "Chat deleted" with "Undo" for as long as the deletion waits, under the list on the desktop layout: the chat
    // beside it keeps its message field in sight.
    AppSnackBar {
        id: undoBar
        objectName: "chatUndoBar"
        area: screen.desktop ? chatList : null
        duration: page.undoMs
        actionText: screen.texts.aiChatUndo
        onActionClicked: page.undoDelete()
        onHeldChanged: page.holdUndo(held)
    }

    function openPage(chatId: real, title: string): void {
        Navigator.push("/chat", { chatId: chatId, title: title })
    }
    function newChat(): void {
        newChatWanted = true
        page.newChat(!desktop)
    }
    function open(chatId: real, title: string): void {
        newChatWanted = false
        if (desktop) page.select(chatId)
        else openPage(chatId, title)
    }
    function showActions(chatId: real, title: string): void {
        const route = Navigator.showModal("/chats/actions", { chatId: chatId, chatTitle: title })
        if (!route) return
        route.closed.connect(result => {
            if (result === "rename") Navigator.showModal("/chats/rename", { chatId: chatId, chatTitle: title })
            else if (result === "delete") {
                page.deleteChat(chatId)
                // The menu's button went with its row: the focus goes to the Undo, once the menu has let it go.
                Qt.callLater(undoBar.focusAction)
            }
        })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Item {
        anchors.fill: parent
        visible: page.hasProject

        ChatList {
            id: chatList
            objectName: "chatList"
            width: screen.desktop ? 280 : parent.width
            height: parent.height
            chats: page.chats
            selectedId: screen.desktop ? page.selectedId : 0
            bottomPadding: screen.desktop ? 16 : 82
            onNewClicked: screen.newChat()
            onOpened: (chatId, title) => screen.open(chatId, title)
            onDeleted: chatId => page.deleteChat(chatId)
            onActionsRequested: (chatId, title) => screen.showActions(chatId, title)
        }
        Rectangle {
            visible: screen.desktop
            x: 280
            width: 1
            height: parent.height
            color: ThemeProvider.secondaryForeground
        }
        Item {
            id: pane
            visible: screen.desktop
            x: 281
            width: Math.max(0, parent.width - x)
            height: parent.height
            Repeater {
                model: screen.paneChatId !== 0 ? [screen.paneChatId] : []
                onItemAdded: (index, item) => {
                    if (!screen.newChatWanted) return
                    screen.newChatWanted = false
                    const chat = item as AiChatScreen
                    chat.focusInput()
                }
                AiChatScreen {
                    required property real modelData
                    width: pane.width
                    height: pane.height
                    chatId: modelData
                }
            }
            ChatNoChat {
                objectName: "noChat"
                anchors.fill: parent
                visible: screen.paneChatId === 0
                message: screen.texts.aiChatsEmpty
                actionLabel: screen.texts.aiChatNew
                onNewClicked: screen.newChat()
            }
        }
    }
}
