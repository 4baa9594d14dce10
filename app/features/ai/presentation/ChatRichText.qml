import QtQuick
import Vellora

// An assistant's rich text, selectable; a click on a link emits `linkClicked` (the text is already made safe by
// ChatMarkdown, and the screen decides whether the link may open). Empty text takes no room.
TextEdit {
    id: rich
    objectName: "assistantText"
    property string html
    property var fontStyle
    signal linkClicked(string link)

    visible: html !== ""
    height: visible ? implicitHeight : 0
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.RichText
    wrapMode: TextEdit.Wrap
    color: ThemeProvider.textColor
    selectionColor: ThemeProvider.surfaceVariant
    selectedTextColor: ThemeProvider.textColor
    font.family: fontStyle ? fontStyle.family : ThemeProvider.fontFamily
    font.pixelSize: fontStyle ? fontStyle.size : 16
    text: html
    onLinkActivated: link => rich.linkClicked(link)
    HoverHandler { cursorShape: rich.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor }
}
