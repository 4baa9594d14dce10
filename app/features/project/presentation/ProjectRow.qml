pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One project in the chooser: the initials badge, the name, the creation date and a chevron. `compact` is the
// mobile row (larger badge, date under the name), otherwise the desktop table row.
AppListRow {
    id: row
    required property int index
    required property string name
    required property string initials
    required property string createdText
    required property bool isLast
    property bool compact: false

    implicitHeight: compact ? 64 : 52
    // Reached with Tab; Space or Enter chooses it.
    accessibleName: name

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
            textRole: row.compact ? TextRole.InitialsLarge : TextRole.InitialsSmall
        }
        Item {
            // The desktop table's columns share the width before the chevron 18 : 10; the name column begins
            // with the badge.
            readonly property real nameColumn: (row.width - 32 - 36) * 18 / 28
            width: row.width - 32 - (row.compact ? 32 : 26) - 24 - 2 * parent.spacing
            height: parent.height
            AppText {
                id: nameText
                role: TextRole.RowLabel
                width: row.compact ? parent.width : parent.nameColumn - 38
                y: row.compact ? parent.height / 2 - height - 1 : (parent.height - height) / 2
                text: row.name
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppText {
                role: row.compact ? TextRole.BodySmall : TextRole.BodyMedium
                tone: TextTone.Hint
                x: row.compact ? 0 : parent.nameColumn - 38
                y: row.compact ? parent.height / 2 + 1 : (parent.height - height) / 2
                text: row.createdText
            }
        }
        AppIcon {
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
