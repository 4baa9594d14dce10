pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A task's card on the board. A tap emits `tapped`. Held for 250 ms it is lifted: the card stays in its place at
// 30 % opacity while a copy, grown to 1.06 times its size and leaning with the sideways movement, follows the
// pointer above the page (`overlay`); every movement comes out as `dragMoved` and the release as `dragEnded`.
// Escape, a lost grab or the card going away cancels the drag. From the keyboard: Enter or Space taps it, and
// Ctrl with an arrow key asks to move it a column left or right or a place up or down (`keyMoveRequested`); a
// tooltip says so when the pointer rests on the card and for a while when Tab brings the focus to it.
// It is a delegate of a column's KanbanVisibleCardsModel and enters with the kit's staggered entrance.
Item {
    id: tile
    objectName: "kanbanCard"
    // The card's place in its column.
    required property int row
    required property var todoId
    required property kanbanCard card
    // The board's drag, which this card starts and follows.
    required property KanbanDragController drag
    // The item above the page that carries the lifted copy.
    required property Item overlay
    // A card made for this task id takes the keyboard focus: the task just moved by key and came back here.
    property var focusTodoId: 0

    signal tapped(real todoId)
    signal dragMoved(point pointer)
    signal dragEnded()
    signal keyMoveRequested(real todoId, int columnStep, int rowStep)
    // The card took the focus that `focusTodoId` asked for.
    signal focusTaken()

    readonly property string title: card.title
    readonly property bool dragging: drag.active && drag.todoId === todoId
    // The lift: 1 at rest, 1.06 while carried.
    property real lift: dragging ? 1.06 : 1
    Behavior on lift { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }

    implicitHeight: surface.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: card.title
    activeFocusOnTab: true
    Keys.onReturnPressed: tile.tapped(tile.todoId)
    Keys.onEnterPressed: tile.tapped(tile.todoId)
    Keys.onSpacePressed: tile.tapped(tile.todoId)
    Keys.onEscapePressed: event => {
        event.accepted = tile.dragging
        if (tile.dragging) tile.drag.cancel()
    }
    Keys.onPressed: event => {
        if (!(event.modifiers & Qt.ControlModifier) || tile.dragging) return
        const steps = event.key === Qt.Key_Left ? [-1, 0] : event.key === Qt.Key_Right ? [1, 0]
                    : event.key === Qt.Key_Up ? [0, -1] : event.key === Qt.Key_Down ? [0, 1] : null
        if (steps === null) return
        event.accepted = true
        tile.keyMoveRequested(tile.todoId, steps[0], steps[1])
    }
    Component.onCompleted: {
        if (focusTodoId !== todoId) return
        forceActiveFocus()
        focusTaken()
    }
    Component.onDestruction: {
        if (dragging) drag.cancel()
        if (made.tooltip) keysTip.hide()
    }

    // How long the keys' tooltip stays once the focus came by keyboard.
    readonly property int keysTipMs: 4000
    // A column builds many cards: the tooltip is made on its first showing.
    QtObject {
        id: made
        property AppTooltip tooltip: null
    }
    function showKeysTip(): void {
        if (!made.tooltip) made.tooltip = keysTipComponent.createObject(tile)
    }
    AppTooltipModel { id: keysTip; text: LocaleChanger.localizations.kanbanCardKeys }
    Component {
        id: keysTipComponent
        AppTooltip { model: keysTip; anchor: tile }
    }
    // Not when a long press focuses the card to carry it, nor when the card comes back focused after a move.
    onActiveFocusChanged: {
        if (!activeFocus) keysTip.hide()
        else if (!pointer.pressed && focusTodoId !== todoId) {
            showKeysTip()
            keysTip.showFor(keysTipMs)
        }
    }

    AppStaggeredIn {
        id: entering
        target: tile
        key: tile.card.entranceKey
        index: tile.row
    }
    opacity: entering.frame.opacity
    transform: [entering.grow, entering.rise]

    AppCard {
        id: surface
        width: tile.width
        padding: 0
        color: ThemeProvider.dark ? undefined : "white"
        opacity: tile.dragging ? 0.3 : 1
        // Pressed, it sinks onto its shadow as the kit's cards do, until it is lifted or the press goes.
        held: pointer.pressed && !tile.dragging
        KanbanCardContent {
            width: surface.width
            card: tile.card
        }
    }
    MouseArea {
        id: pointer
        objectName: "kanbanCardPointer"
        anchors.fill: parent
        pressAndHoldInterval: 250
        cursorShape: Qt.PointingHandCursor
        hoverEnabled: true
        // While a card is carried the pointer passes over the others: none of them shows its keys meanwhile.
        onEntered: {
            if (tile.drag.active) return
            tile.showKeysTip()
            keysTip.hoverEnter()
        }
        onExited: keysTip.hoverLeave()
        // Where the card was grabbed, which stays under the pointer while it is carried.
        property point grab
        onPressed: mouse => {
            keysTip.pointerDown()
            grab = Qt.point(mouse.x, mouse.y)
        }
        onClicked: tile.tapped(tile.todoId)
        onPressAndHold: mouse => {
            // From here on no Flickable takes the pointer away.
            preventStealing = true
            // The keys' tooltip goes with the lift, and the long press that goes on does not bring it back.
            keysTip.hide()
            tile.forceActiveFocus()
            tile.drag.begin(tile.card, mapToItem(null, mouse.x, mouse.y))
        }
        onPositionChanged: mouse => { if (tile.dragging) tile.dragMoved(mapToItem(null, mouse.x, mouse.y)) }
        onReleased: {
            keysTip.pointerUp()
            preventStealing = false
            if (tile.dragging) tile.dragEnded()
        }
        onCanceled: {
            keysTip.pointerUp()
            preventStealing = false
            if (tile.dragging) tile.drag.cancel()
        }
    }
    AppFocusRing {
        shown: tile.activeFocus && !tile.dragging
        cornerRadius: 18
    }

    // The lifted copy, 244 px wide, drawn above the page while the card is carried.
    Item {
        id: carried
        objectName: "kanbanCarriedCard"
        parent: tile.dragging && tile.overlay ? tile.overlay : tile
        visible: tile.dragging
        readonly property point at: tile.overlay ? tile.overlay.mapFromItem(null, tile.drag.pointer.x, tile.drag.pointer.y)
                                                 : Qt.point(0, 0)
        x: at.x - pointer.grab.x
        y: at.y - pointer.grab.y
        width: 244
        height: carriedSurface.implicitHeight
        scale: tile.lift
        rotation: tile.drag.tilt * 180 / Math.PI
        // Made only while the card is carried: a column builds many cards and carries one.
        AppSlot {
            id: carriedSurface
            width: carried.width
            fillWidth: true
            sourceComponent: tile.dragging ? carriedCard : null
        }
    }
    Component {
        id: carriedCard
        AppCard {
            padding: 0
            color: ThemeProvider.dark ? undefined : "white"
            KanbanCardContent {
                width: parent.width
                card: tile.card
            }
        }
    }
}
