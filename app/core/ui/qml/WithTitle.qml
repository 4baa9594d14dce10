import QtQuick
import Vellora

// A small form label above its child; a required field's label ends in " *" in the scheme's error colour.
Column {
    id: root
    property string title
    property bool isRequired: false
    default property alias content: holder.data

    spacing: 8
    Text {
        text: root.title
        textFormat: Text.PlainText
        color: ThemeProvider.textColor
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 12
        font.weight: Font.Medium
        Text {
            anchors.left: parent.right
            visible: root.isRequired
            text: " *"
            textFormat: Text.PlainText
            color: ThemeProvider.colorScheme.error
            font: parent.font
        }
    }
    Item {
        id: holder
        width: root.width
        implicitHeight: childrenRect.height
        height: implicitHeight
    }
}
