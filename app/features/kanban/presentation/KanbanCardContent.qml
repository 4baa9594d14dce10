pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// What a board card shows of its task, drawn alike on the card, on the carried card and in the drop placeholder:
// the priority bar and the title (at most 3 lines), the description (at most 2), and the priority's icon and
// name, with "· Urgent" for an urgent task unless `showsUrgency` is off.
Item {
    id: content
    required property kanbanCard card
    property bool showsUrgency: true

    readonly property int level: TodoPriorityIcon.fromName(card.priority)
    implicitHeight: lines.implicitHeight + 24

    Column {
        id: lines
        x: 12
        y: 12
        width: content.width - 24
        spacing: 6
        Item {
            width: parent.width
            height: title.implicitHeight
            Rectangle {
                objectName: "kanbanPriorityBar"
                // Level with the middle of the first line.
                y: Math.max(0, (title.font.pixelSize * 1.3 - height) / 2)
                width: 4
                height: 14
                radius: 2
                color: TodoPriorityIcon.color(content.level)
            }
            AppText {
                id: title
                objectName: "kanbanCardTitle"
                x: 12
                width: parent.width - x
                role: TextRole.RowTitle
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                text: content.card.title
            }
        }
        AppText {
            objectName: "kanbanCardDescription"
            visible: content.card.description !== ""
            width: parent.width
            role: TextRole.Caption
            tone: TextTone.Secondary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: content.card.description
        }
        Row {
            spacing: 4
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: TodoPriorityIcon.icon(content.level)
                color: TodoPriorityIcon.color(content.level)
                size: 16
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                role: TextRole.Caption
                tone: TextTone.Secondary
                text: LocaleChanger.localizations[content.card.priority]
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                visible: urgent.visible
                role: TextRole.Caption
                tone: TextTone.Secondary
                text: "·"
            }
            AppText {
                id: urgent
                objectName: "kanbanUrgentLabel"
                anchors.verticalCenter: parent.verticalCenter
                visible: content.showsUrgency && content.card.isUrgent
                role: TextRole.Badge
                color: TodoPriorityIcon.urgent
                text: LocaleChanger.localizations.urgent
            }
        }
    }
}
