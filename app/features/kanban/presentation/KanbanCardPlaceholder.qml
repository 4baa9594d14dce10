pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Where a carried card would land: the task's card at half opacity, outlined, without its urgency mark.
Rectangle {
    id: placeholder
    objectName: "kanbanCardPlaceholder"
    required property kanbanCard card

    implicitHeight: content.implicitHeight
    opacity: 0.5
    radius: 12
    color: ThemeProvider.surface
    border.width: 1.5
    border.color: ThemeProvider.foreground

    KanbanCardContent {
        id: content
        width: placeholder.width
        card: placeholder.card
        showsUrgency: false
    }
}
