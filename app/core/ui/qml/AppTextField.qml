import QtQuick
import Vellora

// The filled text field of every form and search box. Without `maxLines` it grows with its text; with
// `maxLines: 1` it stays one line. A tap outside the focused field drops the focus, unless the caller gives its
// own `tapOutsideAction`. `validator` (text -> message or null) runs on validate(); its message shows below.
//
//   AppTextField { id: title; hint: "Title"; maxLines: 1; validator: t => t.length ? null : "Required" }
Column {
    id: root
    property alias text: input.text
    property string hint
    property int maxLines: 0
    property var validator: null
    property bool readOnly: false
    property var tapAction: null
    property var tapOutsideAction: null
    property Component suffix: null
    property Component prefixIcon: null
    readonly property alias inputItem: input
    readonly property bool fieldFocused: input.activeFocus
    property string errorText

    // Runs the validator and shows its message; true when the text is valid.
    function validate() {
        errorText = typeof validator === "function" ? (validator(input.text) || "") : ""
        return errorText === ""
    }
    function forceActiveFocus() { input.forceActiveFocus() }

    spacing: 4

    Rectangle {
        id: box
        width: root.width > 0 ? root.width : implicitWidth
        implicitWidth: 280
        height: Math.max(row.implicitHeight, 20) + 24
        radius: 16
        color: ThemeProvider.background
        border.width: input.activeFocus ? 2 : 1
        border.color: root.errorText !== "" ? ThemeProvider.colorScheme.error
                    : input.activeFocus ? ThemeProvider.foreground : ThemeProvider.hint

        Row {
            id: row
            x: 12
            y: 12
            width: box.width - 24
            spacing: 8
            Loader {
                id: prefix
                active: root.prefixIcon !== null
                sourceComponent: root.prefixIcon
                anchors.verticalCenter: parent.verticalCenter
            }
            Item {
                width: row.width - (prefix.active ? prefix.width + row.spacing : 0)
                       - (suffixLoader.active ? suffixLoader.width + row.spacing : 0)
                height: root.maxLines > 0
                        ? Math.min(input.contentHeight, root.maxLines * fontMetrics.height)
                        : Math.max(input.contentHeight, fontMetrics.height)
                clip: true
                TextEdit {
                    id: input
                    width: parent.width
                    readOnly: root.readOnly
                    textFormat: TextEdit.PlainText
                    wrapMode: root.maxLines === 1 ? TextEdit.NoWrap : TextEdit.Wrap
                    color: ThemeProvider.textColor
                    selectionColor: ThemeProvider.colorScheme.primary
                    font.family: ThemeProvider.fontFamily
                    font.pixelSize: 16
                    Keys.onReturnPressed: (event) => event.accepted = root.maxLines === 1
                    Text {
                        visible: input.text.length === 0
                        text: root.hint
                        textFormat: Text.PlainText
                        color: ThemeProvider.hint
                        font: input.font
                        elide: Text.ElideRight
                        width: parent.width
                    }
                }
                FontMetrics { id: fontMetrics; font: input.font }
                MouseArea {
                    anchors.fill: parent
                    enabled: root.readOnly || typeof root.tapAction === "function"
                    cursorShape: Qt.IBeamCursor
                    onClicked: {
                        input.forceActiveFocus()
                        if (typeof root.tapAction === "function") root.tapAction()
                    }
                }
            }
            Loader {
                id: suffixLoader
                active: root.suffix !== null
                sourceComponent: root.suffix
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    Text {
        visible: root.errorText !== ""
        x: 12
        text: root.errorText
        textFormat: Text.PlainText
        color: ThemeProvider.colorScheme.error
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 12
    }
    TapOutsideWatcher {
        target: box
        active: input.activeFocus
        onTappedOutside: {
            if (typeof root.tapOutsideAction === "function") root.tapOutsideAction()
            else input.focus = false
        }
    }
}
