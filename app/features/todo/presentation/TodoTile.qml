import QtQuick
import Vellora

// The one task card: the priority bar, the title with the status and urgent badges, and the start and end times.
// A tap emits `tapped`; a long press (or a right click) opens the Edit and Delete menu unless `disableMenu` is
// set, whose entries emit `editRequested` and `deleteRequested`. The card opens nothing itself: the page that
// shows it decides. Its values come from a TodoRowsModel row:
//
//   TodoTile { todoId: model.todoId; title: model.title; ...; onTapped: id => Navigator.showModal("/todos/" + id) }
Item {
    id: tile
    objectName: "todoTile"
    property var todoId: 0
    property string title
    property string priority: "low"
    property string startTime
    property string endTime
    property string statusName
    property color statusColor: "transparent"
    property bool isUrgent: false
    property bool disableMenu: false
    readonly property alias menu: preview

    // The card was tapped.
    signal tapped(int todoId)
    // The menu's Edit entry was chosen.
    signal editRequested(int todoId)
    // The menu's Delete entry was chosen.
    signal deleteRequested(int todoId)

    implicitHeight: card.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: title

    function showMenu() {
        if (disableMenu) return
        preview.show([
            { label: "Edit", icon: "edit", action: () => tile.editRequested(tile.todoId) },
            { label: "Delete", icon: "delete", color: "#F44336", action: () => tile.deleteRequested(tile.todoId) }
        ], 8)
    }

    PreviewContextMenuOverlay {
        id: preview
        anchor: card
    }
    Component.onDestruction: preview.hide()

    AppCard {
        id: card
        width: tile.width
        padding: 0
        color: ThemeProvider.dark ? undefined : "white"
        tapAction: () => tile.tapped(tile.todoId)
        longPressAction: () => tile.showMenu()

        Item {
            width: card.width
            implicitHeight: Math.max(texts.implicitHeight, times.implicitHeight) + 20
            height: implicitHeight
            Rectangle {
                id: bar
                x: 10
                y: 10
                width: 4
                height: parent.height - 20
                radius: 4
                color: TodoPriorityIcon.color(tile.priority)
                // The priority's name on hover; the bar is thin, so the hover area is wider.
                MouseArea {
                    anchors.centerIn: parent
                    width: 16
                    height: parent.height
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    onEntered: barTip.hoverEnter()
                    onExited: barTip.hoverLeave()
                }
                AppTooltipModel { id: barTip; text: LocaleChanger.localizations[tile.priority] }
                AppTooltip { model: barTip; anchor: bar }
            }
            Column {
                id: texts
                x: bar.x + bar.width + 12
                y: 10
                width: times.x - 12 - x
                spacing: 4
                AppText {
                    objectName: "todoTileTitle"
                    role: TextRole.TileTitle
                    width: parent.width
                    text: tile.title
                    wrapMode: Text.Wrap
                }
                Flow {
                    width: parent.width
                    spacing: 4
                    visible: tile.statusName !== "" || tile.isUrgent
                    AppBadge {
                        objectName: "statusBadge"
                        visible: tile.statusName !== ""
                        label: tile.statusName
                        color: tile.statusColor
                    }
                    AppBadge {
                        objectName: "urgentBadge"
                        visible: tile.isUrgent
                        label: LocaleChanger.localizations.urgent
                        color: "#D93A2E"
                    }
                }
            }
            Column {
                id: times
                x: parent.width - 12 - width
                y: 10
                height: parent.height - 20
                AppText {
                    objectName: "startTime"
                    role: TextRole.TileTime
                    text: tile.startTime
                }
                Item { width: 1; height: Math.max(0, times.height - 2 * endText.implicitHeight) }
                AppText {
                    id: endText
                    objectName: "endTime"
                    role: TextRole.TileTime
                    tone: TextTone.Secondary
                    text: tile.endTime
                }
            }
        }
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: tile.showMenu()
    }
}
