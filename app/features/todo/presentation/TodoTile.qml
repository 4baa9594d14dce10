pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The one task card: the priority bar, the title with the status and urgent badges, and the start and end times.
// A tap emits `tapped`; a long press (or a right click) opens the Edit and Delete menu unless `disableMenu` is
// set, whose entries emit `editRequested` and `deleteRequested`. Tab reaches the card: Enter or Space taps it,
// the menu key (or Shift+F10) opens its menu. The card opens nothing itself: the page that
// shows it decides. It is a delegate of a TodoRowsModel: its roles are required properties, so a list sets only
// what is not a role; with `entrance` the card enters with the kit's staggered entrance, once per task id, after
// its row index.
//
//   ListView { model: page.todos; delegate: TodoTile { onTapped: id => Navigator.showModal(Routes.todoDetail(id)) } }
Item {
    id: tile
    objectName: "todoTile"
    required property int index
    required property var todoId
    required property string title
    // "low", "medium" or "high".
    required property string priority
    required property string startTime
    required property string endTime
    // Empty without a status.
    required property string statusName
    required property color statusColor
    required property bool isUrgent
    property bool disableMenu: false
    property bool entrance: false
    // The Edit and Delete menu, made on its first opening; null until then.
    readonly property alias menu: made.menu

    // The card was tapped.
    signal tapped(real todoId)
    // The menu's Edit entry was chosen.
    signal editRequested(real todoId)
    // The menu's Delete entry was chosen.
    signal deleteRequested(real todoId)

    implicitHeight: card.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: title

    activeFocusOnTab: true
    // A card that Tab reaches below the fold scrolls into view, so Enter opens the card the user sees.
    onActiveFocusChanged: if (activeFocus) FocusReveal.reveal(tile)
    Keys.onReturnPressed: tile.tapped(tile.todoId)
    Keys.onEnterPressed: tile.tapped(tile.todoId)
    Keys.onSpacePressed: tile.tapped(tile.todoId)
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            tile.showMenu()
            event.accepted = true
        }
    }

    function showMenu() {
        if (disableMenu) return
        if (!made.menu) made.menu = menuComponent.createObject(tile)
        made.menu.show([
            { label: "Edit", icon: "edit", action: () => tile.editRequested(tile.todoId) },
            { label: "Delete", icon: "delete", color: TodoPriorityIcon.urgent, action: () => tile.deleteRequested(tile.todoId) }
        ], 8)
    }

    // A screenful of cards is made at start-up; the menu and the priority tooltip only on first use.
    QtObject {
        id: made
        property PreviewContextMenuOverlay menu: null
        property AppTooltip tooltip: null
    }
    Component {
        id: menuComponent
        PreviewContextMenuOverlay { anchor: card }
    }
    Component {
        id: tooltipComponent
        AppTooltip { model: barTip; anchor: bar }
    }
    Component.onDestruction: if (made.menu) made.menu.hide()

    // The entrance moves the whole card; without `entrance` it claims no task id and leaves the card still.
    AppStaggeredIn {
        id: entering
        target: tile
        active: tile.entrance
        key: String(tile.todoId)
        index: tile.index
    }
    opacity: entering.frame.opacity
    transform: [entering.grow, entering.rise]

    AppCard {
        id: card
        width: tile.width
        padding: 0
        color: ThemeProvider.dark ? undefined : "white"
        onTapped: tile.tapped(tile.todoId)
        onLongPressed: tile.showMenu()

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
                color: TodoPriorityIcon.color(TodoPriorityIcon.fromName(tile.priority))
                // The priority's name on hover; the bar is thin, so the hover area is wider.
                MouseArea {
                    anchors.centerIn: parent
                    width: 16
                    height: parent.height
                    hoverEnabled: true
                    acceptedButtons: Qt.NoButton
                    onEntered: {
                        if (!made.tooltip) made.tooltip = tooltipComponent.createObject(bar)
                        barTip.hoverEnter()
                    }
                    onExited: barTip.hoverLeave()
                }
                AppTooltipModel { id: barTip; text: LocaleChanger.localizations[tile.priority] }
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
            // The end time sits at the card's bottom by an anchor, not a spacer: a spacer's height would count in
            // this column's own height and keep a card tall after its title needs fewer lines.
            Item {
                id: times
                x: parent.width - 12 - width
                y: 10
                width: Math.max(startText.implicitWidth, endText.implicitWidth)
                implicitHeight: startText.implicitHeight + endText.implicitHeight
                height: parent.height - 20
                AppText {
                    id: startText
                    objectName: "startTime"
                    role: TextRole.TileTime
                    text: tile.startTime
                }
                AppText {
                    id: endText
                    objectName: "endTime"
                    anchors.bottom: parent.bottom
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
    AppFocusRing {
        shown: tile.activeFocus
        cornerRadius: 18
    }
}
