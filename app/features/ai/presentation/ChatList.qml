pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The list of chats: the "New chat" button, the empty message while there are none, then one card per chat, all
// in one scrolling list. A card shows the title ("New chat" while untitled) and the creation day, and a button for
// its actions; the chosen chat's card is filled with the surface-variant colour. Swiping a card towards the start
// deletes it. A card takes Tab, in the order the cards are shown (the list scrolls it into view); Enter and Space
// open it like a tap.
Item {
    id: root
    required property var chats
    property real selectedId: 0
    property real bottomPadding: 16
    readonly property var texts: LocaleChanger.localizations

    signal newClicked()
    signal opened(real chatId, string title)
    signal deleted(real chatId)
    signal actionsRequested(real chatId, string title)

    ListView {
        id: list
        objectName: "chatCards"
        anchors.fill: parent
        model: root.chats
        clip: true
        spacing: 8
        topMargin: header.height
        bottomMargin: root.bottomPadding
        boundsBehavior: Flickable.StopAtBounds
        // Tab walks the button and the cards as they are shown, top to bottom, whatever order the list made them in.
        TabOrderByPosition { target: list.contentItem }

        // The first items of the list, in the room the top margin keeps above the first card, scrolling with the
        // cards. Not the view's `header`: in this page the view asks for it before its component is ready, and it
        // never shows.
        Column {
            id: header
            parent: list.contentItem
            y: -height
            width: list.width
            topPadding: 12
            bottomPadding: 12
            spacing: 12
            AppButton {
                id: newChatButton
                objectName: "newChatButton"
                x: 12
                width: parent.width - 24
                size: AppButtonModel.Large
                icon: "add"
                text: root.texts.aiChatNew
                onClicked: root.newClicked()
                // Shift+Tab from the first card brings the top of a scrolled list back.
                onActiveFocusChanged: if (activeFocus) FocusReveal.reveal(newChatButton)
            }
            AppText {
                objectName: "chatsEmpty"
                visible: list.count === 0
                width: parent.width - 24
                x: 12
                role: TextRole.Content
                tone: TextTone.Secondary
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: root.texts.aiChatsEmpty
            }
        }

        delegate: Item {
            id: row
            objectName: "chatRow"
            required property real chatId
            required property string title
            required property string dateText
            readonly property string shownTitle: title !== "" ? title : root.texts.aiChatNew
            x: 12
            width: list.width - 24
            height: card.height
            clip: swipe.drag.active || card.x !== 0

            // What shows behind the card while it slides away.
            Rectangle {
                anchors.fill: parent
                anchors.bottomMargin: 4
                radius: 18
                color: ThemeProvider.colorScheme.error
                visible: card.x < 0
                AppIcon {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: "delete"
                    color: "white"
                    size: 20
                }
            }

            // Under the card, so that its button keeps its own taps: a tap opens the chat, a drag slides the card.
            MouseArea {
                id: swipe
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                drag.target: card
                drag.axis: Drag.XAxis
                drag.minimumX: -row.width
                drag.maximumX: 0
                onClicked: root.opened(row.chatId, row.title)
                onReleased: {
                    // A card swiped far enough stays where it was let go until its row goes.
                    if (card.x < -row.width * 0.4) {
                        // Once this release is handled: the row leaves the list at once, and a delegate must not
                        // be destroyed inside its own handler.
                        Qt.callLater(root.deleted, row.chatId)
                    } else {
                        card.x = 0
                    }
                }
            }
            AppCard {
                id: card
                objectName: "chatCard"
                width: row.width
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: row.shownTitle
                onActiveFocusChanged: if (activeFocus) FocusReveal.reveal(row)
                Keys.onReturnPressed: root.opened(row.chatId, row.title)
                Keys.onEnterPressed: root.opened(row.chatId, row.title)
                Keys.onSpacePressed: root.opened(row.chatId, row.title)
                color: row.chatId === root.selectedId ? ThemeProvider.surfaceVariant : ThemeProvider.surface
                Behavior on x {
                    enabled: !swipe.drag.active
                    NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
                }
                Item {
                    width: parent.width
                    implicitHeight: 44
                    AppIcon {
                        id: bubbleIcon
                        x: 6
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chat_bubble"
                        size: 20
                    }
                    Column {
                        anchors.left: bubbleIcon.right
                        anchors.leftMargin: 10
                        anchors.right: actions.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        AppText {
                            objectName: "chatTitle"
                            width: parent.width
                            role: TextRole.RowTitle
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: row.shownTitle
                        }
                        AppText {
                            objectName: "chatDate"
                            width: parent.width
                            role: TextRole.Caption
                            tone: TextTone.Secondary
                            elide: Text.ElideRight
                            text: row.dateText
                        }
                    }
                    AppButton {
                        id: actions
                        objectName: "chatActionsButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        isSquare: true
                        size: AppButtonModel.Small
                        type: AppButtonModel.Secondary
                        icon: "more_vert"
                        tooltip: root.texts.aiChatActions
                        onClicked: root.actionsRequested(row.chatId, row.title)
                    }
                }
            }
            // On the card's edge, inside it: the list clips what lies outside its rows.
            Item {
                x: card.x
                width: card.width
                height: row.height - 4
                AppFocusRing {
                    shown: card.activeFocus
                    spread: 0
                    cornerRadius: card.radius
                }
            }
        }
    }
}
