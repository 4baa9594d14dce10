pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One message: the user's at the right as selectable plain text on the ink fill, the assistant's at the left
// behind a sparkle badge as rich text (already made safe: no images, no raw HTML, only web and mail links, which
// open on a click through `linkClicked`). The reply being written shows the typing dots until its first piece.
// A bubble that goes on with the message before (`continued`) shows no badge.
Item {
    id: bubble
    property bool isUser: false
    property string text
    // The assistant's rich text; of a reply being written, its finished blocks (each laid out once, in a view of its
    // own) and its open one.
    property string html
    property ChatBlocksModel blocks: null
    property string openHtml
    property bool streaming: false
    property bool continued: false
    signal linkClicked(string link)

    readonly property color ink: ThemeProvider.dark ? "#3A3A3A" : "#2E2C2D"
    readonly property var bodyStyle: ThemeProvider.textStyleList[TextRole.Content]

    implicitHeight: isUser ? userBox.height : Math.max(28, assistantColumn.height)

    Rectangle {
        id: userBox
        objectName: "userBubble"
        visible: bubble.isUser
        anchors.right: parent.right
        width: Math.min(520, userText.implicitWidth + 32, bubble.width)
        height: userText.height + 20
        radius: 20
        color: bubble.ink
        // The corner at the bottom right is the tighter one.
        Rectangle {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 20
            height: 20
            radius: 6
            color: bubble.ink
        }
        TextEdit {
            id: userText
            objectName: "userText"
            // The taller lines keep their extra room under the type: half of it moves above, so the text sits in
            // the middle of the bubble.
            readonly property real lineExtra: lineCount > 0 ? height / lineCount * (0.35 / 1.35) : 0
            x: 16
            y: 10 + lineExtra / 2
            width: parent.width - 32
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            color: "white"
            selectionColor: "#80FFFFFF"
            font.family: bubble.bodyStyle.family
            font.pixelSize: bubble.bodyStyle.size
            text: bubble.isUser ? bubble.text : ""
            // A TextEdit has no lineHeight of its own: the paragraphs of its document carry it.
            onTextChanged: ChatLineHeight.apply(textDocument, 1.35)
            Component.onCompleted: ChatLineHeight.apply(textDocument, 1.35)
        }
    }

    Row {
        visible: !bubble.isUser
        width: parent.width
        spacing: 10
        Rectangle {
            width: 28
            height: 28
            radius: 14
            opacity: bubble.continued ? 0 : 1
            color: ThemeProvider.surfaceVariant
            AppIcon { anchors.centerIn: parent; name: "sparkle"; size: 16 }
        }
        Column {
            id: assistantColumn
            width: parent.width - 38
            spacing: 0
            ChatTypingDots {
                objectName: "typingDots"
                visible: bubble.streaming && bubble.text === ""
                height: visible ? 28 : 0
                color: ThemeProvider.secondaryForeground
            }
            // A piece lays out only the open block again; a finished block adds a view.
            ChatRichText {
                width: assistantColumn.width
                html: bubble.isUser ? "" : bubble.html
                fontStyle: bubble.bodyStyle
                onLinkClicked: link => bubble.linkClicked(link)
            }
            Repeater {
                model: bubble.isUser ? null : bubble.blocks
                delegate: ChatRichText {
                    required html
                    width: assistantColumn.width
                    fontStyle: bubble.bodyStyle
                    onLinkClicked: link => bubble.linkClicked(link)
                }
            }
            ChatRichText {
                width: assistantColumn.width
                html: bubble.isUser ? "" : bubble.openHtml
                fontStyle: bubble.bodyStyle
                onLinkClicked: link => bubble.linkClicked(link)
            }
        }
    }
}
