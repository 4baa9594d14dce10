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
        TextEdit {
            id: code
            objectName: "codeText"
            width: row.width - copyButton.width - 8
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            font.family: "monospace"
            font.pixelSize: 13
            color: ThemeProvider.textColor
            selectionColor: Qt.alpha(ThemeProvider.foreground, 0.25)
            text: box.text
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
