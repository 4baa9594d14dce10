pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A snippet in a monospace font, selectable, with a button that asks for exactly the text shown to be copied.
AppCard {
    id: box
    property string text
    signal copyClicked()

    implicitHeight: row.implicitHeight + 2 * padding + 4
    padding: 12

    Item {
        id: row
        width: box.width - 2 * box.padding
        implicitHeight: Math.max(code.implicitHeight, copyButton.height)
        // Lines break only where a reader would (spaces, slashes, dashes); a token longer than the box, such as a
        // long path, scrolls sideways instead of being cut in two.
        Flickable {
            id: scroller
            objectName: "codeScroller"
            width: row.width - copyButton.width - 8
            height: code.height
            contentWidth: Math.max(width, code.contentWidth)
            contentHeight: height
            clip: true
            interactive: contentWidth > width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            TextEdit {
                id: code
                objectName: "codeText"
                width: scroller.width
                readOnly: true
                selectByMouse: true
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.WordWrap
                font.family: "monospace"
                font.pixelSize: 13
                color: ThemeProvider.textColor
                selectionColor: Qt.alpha(ThemeProvider.foreground, 0.25)
                text: box.text
            }
        }
        AppButton {
            id: copyButton
            objectName: "copyButton"
            anchors.right: parent.right
            icon: "copy"
            isSquare: true
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            tooltip: LocaleChanger.localizations.copy
            onClicked: box.copyClicked()
        }
    }
}
