pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A priority as a row: its icon in its colour, then its localized label.
Row {
    id: tile
    // A TodoPriorityLevel.
    property int priority: TodoPriorityLevel.Low

    spacing: 8
    AppIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: TodoPriorityIcon.icon(tile.priority)
        color: TodoPriorityIcon.color(tile.priority)
        size: 20
    }
    AppText {
        anchors.verticalCenter: parent.verticalCenter
        role: TextRole.Content
        text: LocaleChanger.localizations[TodoPriorityIcon.name(tile.priority)]
    }
}
