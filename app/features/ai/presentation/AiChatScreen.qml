pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Vellora

// One chat with the assistant: the conversation (user messages at the right, the assistant's at the left as
// rich text), the reply being written, the proposal card under each reply that suggested tasks, and the input
// bar with the task-mode and send buttons. A long message shows its first part and a "Show more" button; the
// input takes no more than the model can read and says so when it is full. As a page of its own (`standalone`) it has an app bar with the title
// the chat had when the page opened.
Item {
    id: screen
    objectName: "aiChatScreen"
    property real chatId: 0
    property string chatTitle
    property bool standalone: false
    // As a page, the input takes the keyboard focus as the page opens (a chat just made, where the user types first).
    property bool focusesInput: false
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: chat

    AiChatScreenModel {
        id: chat
        chatId: screen.chatId
        onSent: {
            input.text = ""
            screen.followsEnd = true
        }
        onModelNeeded: Navigator.showModal("/settings/ai")
        onScrollToEndRequested: screen.scrollToEnd()
    }

    // The list keeps to the end of the conversation while the user is there (as a reply grows and when it ends);
    // a user who scrolled up stays where they are until they come back down or send.
    property bool followsEnd: true
    // After the next frame, so that the rows just added have their height.
    function scrollToEnd(): void { if (followsEnd && !messageList.moving) endJump.restart() }
    Timer {
        id: endJump
        interval: 0
        onTriggered: {
            screen.jumping = true
            messageList.positionViewAtEnd()
            screen.jumping = false
        }
    }
    property bool jumping: false
    function focusInput(): void { input.forceActiveFocus() }
    // As a page, once it has slid in: the stack gives its pages the focus as they arrive.
    T.StackView.onActivated: if (focusesInput) focusInput()
    function openTask(todoId: real): void { Navigator.showModal(Routes.todoDetail(todoId)) }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Rectangle {
        id: appBar
        objectName: "chatAppBar"
        visible: screen.standalone
        width: parent.width
        height: screen.standalone ? 56 : 0
        color: ThemeProvider.surface
        // The page's route for its back button: it closes the page on the navigation stack.
        KitRoute {
            id: pageRoute
            isPage: true
            canPop: screen.standalone
            onPopRequested: Navigator.pop()
        }
        AppBackButton {
            objectName: "chatBack"
            route: pageRoute
            x: 8
            anchors.verticalCenter: parent.verticalCenter
        }
        AppText {
            objectName: "chatAppBarTitle"
            anchors.centerIn: parent
            width: parent.width - 128
            horizontalAlignment: Text.AlignHCenter
            role: TextRole.PageTitle
            elide: Text.ElideRight
            maximumLineCount: 1
            text: screen.chatTitle !== "" ? screen.chatTitle : screen.texts.aiChatNew
        }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: ThemeProvider.secondaryForeground }
    }

    ListView {
        id: messageList
        objectName: "chatMessages"
        y: appBar.height
        width: parent.width
        height: Math.max(0, parent.height - appBar.height - inputArea.height)
        visible: chat.messages.count > 0
        clip: true
        topMargin: 16
        bottomMargin: 8
        cacheBuffer: 600
        boundsBehavior: Flickable.StopAtBounds
        // Only the user moves the list away from the end (a drag, a flick, the wheel): the list's own layout, a
        // jump to the end or rows that grow under it do not.
        onContentYChanged: if (moving && !screen.jumping) screen.followsEnd = messageList.atEnd
        onMovementEnded: screen.followsEnd = messageList.atEnd
        // A row laid out taller after the jump (the growing reply's text) moves the end again.
        onContentHeightChanged: screen.scrollToEnd()
        // The last row's end is in sight: at the end of the list, or where a jump to the end puts it (above the
        // bottom margin).
        readonly property bool atEnd: atYEnd || contentY + height >= originY + contentHeight - 2
        model: chat.messages
        delegate: Item {
            id: entry
            required property int index
            required property bool isUser
            required property string text
            required property string html
            required property string openHtml
            required property ChatBlocksModel blocks
            required property bool streaming
            required property bool continued
            required property bool more
            required property ChatProposalModel proposal
            readonly property bool showsCard: proposal !== null && !proposal.dismissed
            width: messageList.width
            height: column.height
            Column {
                id: column
                width: Math.min(720, entry.width - 32)
                x: (entry.width - width) / 2
                ChatBubble {
                    width: parent.width
                    isUser: entry.isUser
                    text: entry.text
                    html: entry.html
                    openHtml: entry.openHtml
                    blocks: entry.blocks
                    continued: entry.continued
                    streaming: entry.streaming && chat.busy
                    onLinkClicked: link => chat.openLink(link)
                }
                Item { width: 1; height: entry.more ? 8 : 14 }
                AppButton {
                    objectName: "showMoreButton"
                    visible: entry.more
                    x: entry.isUser ? parent.width - width : 38
                    size: AppButtonModel.Small
                    type: AppButtonModel.Secondary
                    text: screen.texts.aiChatShowMore
                    onClicked: chat.messages.showMore(entry.index)
                }
                Item { width: 1; height: entry.more ? 14 : 0 }
                ChatProposalCard {
                    visible: entry.showsCard
                    x: 38
                    width: parent.width - 38
                    proposal: entry.proposal
                    statuses: chat.statuses
                    onTaskOpened: todoId => screen.openTask(todoId)
                    onTaskDeleteRequested: todoId => Navigator.showModal(Routes.todoDelete(todoId))
                }
                Item { width: 1; height: entry.showsCard ? 14 : 0 }
            }
        }
    }

    ChatEmpty {
        objectName: "chatEmpty"
        visible: chat.messages.count === 0
        y: appBar.height
        width: parent.width
        height: messageList.height
        message: screen.texts.aiChatEmpty
    }

    Item {
        id: inputArea
        anchors.bottom: parent.bottom
        width: parent.width
        height: limitNote.height + inputBox.height + 24 + Qt.inputMethod.keyboardRectangle.height
        Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }
        // Says why the input takes no more, or why the message it holds was not sent.
        Item {
            id: limitNote
            visible: input.lengthLimitReached || chat.tooLong
            x: inputBox.x + 20
            y: 8
            width: inputBox.width - 40
            height: visible ? limitText.implicitHeight + 4 : 0
            AppText {
                id: limitText
                objectName: "chatInputLimit"
                width: parent.width
                role: TextRole.Caption
                tone: TextTone.Secondary
                wrapMode: Text.Wrap
                text: chat.tooLong ? screen.texts.aiChatTooLong : screen.texts.aiChatInputLimit
            }
        }
        Rectangle {
            id: inputBox
            objectName: "chatInputBar"
            width: Math.min(720, parent.width - 32)
            x: (parent.width - width) / 2
            y: 8 + limitNote.height
            height: Math.max(56, input.height + 16)
            radius: 28
            color: ThemeProvider.surface
            border.width: 1
            border.color: ThemeProvider.secondaryForeground
            AppTextField {
                id: input
                objectName: "chatInput"
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - buttons.width - 20
                hint: screen.texts.aiChatHint
                maxLines: 6
                maximumLength: chat.inputLimit
                keepsFocusOnTapOutside: true
                // Enter sends; Shift+Enter starts a new line.
                submitsOnEnter: true
                onAccepted: chat.send(text)
                onTextChanged: chat.inputEdited()
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                AppButton {
                    objectName: "taskModeButton"
                    isSquare: true
                    icon: "checklist"
                    tooltip: screen.texts.aiChatTaskMode
                    type: chat.taskMode ? AppButtonModel.Primary : AppButtonModel.Secondary
                    enabled: !chat.busy
                    onClicked: chat.taskMode = !chat.taskMode
                }
                AppButton {
                    objectName: "sendButton"
                    isSquare: true
                    icon: chat.streaming ? "stop" : "arrow_upward"
                    isLoading: chat.busy && !chat.streaming
                    onClicked: chat.streaming ? chat.stop() : chat.send(input.text)
                }
            }
        }
    }
}
