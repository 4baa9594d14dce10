import QtQuick
import Vellora

// One project in the chooser: the initials badge, the name, the creation date and a chevron. `compact` is the
// mobile row (larger badge, date under the name), otherwise the desktop table row.
Item {
    id: row
    required property int index
    required property string name
    required property string initials
    required property string createdText
    required property bool isLast
    property bool compact: false
    signal tapped()

    implicitHeight: compact ? 64 : 52
    // Reached with Tab; Space or Enter chooses it.
    activeFocusOnTab: true
    Keys.onSpacePressed: row.tapped()
    Keys.onReturnPressed: row.tapped()
    Keys.onEnterPressed: row.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: name

    Rectangle {
        anchors.fill: parent
        color: ThemeProvider.surfaceVariant
        opacity: tap.pressed ? 0.6 : (tap.containsMouse || row.activeFocus ? 0.3 : 0)
    }
    Rectangle {
        objectName: "focusRing"
        visible: row.activeFocus
        anchors.fill: parent
        color: "transparent"
        border.width: 2
        border.color: ThemeProvider.foreground
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.tapped()
    }

    Row {
        x: 16
        width: row.width - 32
        height: row.height
        spacing: 12
        ProjectMark {
            anchors.verticalCenter: parent.verticalCenter
            initials: row.initials
            side: row.compact ? 32 : 26
            radius: row.compact ? 8 : 7
            fontSize: row.compact ? 12 : 11
        }
        Item {
            // The desktop table's columns share the width before the chevron 18 : 10; the name column begins
            // with the badge.
            readonly property real nameColumn: (row.width - 32 - 36) * 18 / 28
            width: row.width - 32 - (row.compact ? 32 : 26) - 24 - 2 * parent.spacing
            height: parent.height
            Text {
                id: nameText
                width: row.compact ? parent.width : parent.nameColumn - 38
                y: row.compact ? parent.height / 2 - height - 1 : (parent.height - height) / 2
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: ThemeProvider.textColor
                font.family: ThemeProvider.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Text {
                x: row.compact ? 0 : parent.nameColumn - 38
                y: row.compact ? parent.height / 2 + 1 : (parent.height - height) / 2
                text: row.createdText
                textFormat: Text.PlainText
                color: ThemeProvider.hint
                font.family: ThemeProvider.fontFamily
                font.pixelSize: row.compact ? 12 : 14
            }
        }
        ProjectGlyph {
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron_right"
            size: 24
            color: ThemeProvider.hint
        }
    }
    Rectangle {
        visible: !row.isLast
        anchors.bottom: parent.bottom
        x: 16
        width: row.width - 32
        height: 1
        color: Qt.alpha(ThemeProvider.hint, 0.3)
    }
}
