pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One column of the board, 260 px wide and as tall as its content: its head, "No tasks" while it is empty and
// nothing hovers over it, its cards in order, and "Add task" at its foot, with the number of its tasks on its
// top-right corner. Only the cards near the part of the page that shows (`viewHeight` from `viewTop`) are built,
// besides the carried card and the focused one; the rest hold their place. While a card is carried it finds the
// target under the pointer for the drag: the slot of a card (the card and the space above it; a placeholder then
// shows there, unless the slot is the carried card's own) or its free part (its border darkens and the placeholder
// shows last).
// A delegate of the board's KanbanColumnsModel.
Item {
    id: column
    objectName: "kanbanColumn"
    required property int index
    required property var statusId
    required property string title
    required property color color
    required property bool hasColor
    required property KanbanCardsModel cards
    required property int count
    required property KanbanDragController drag
    required property Item overlay
    // The task whose next card takes the keyboard focus (see KanbanCard).
    required property var focusTodoId
    // The part of the page that shows, in the column's coordinates.
    property real viewTop: 0
    property real viewHeight: 1000
    // The task of the card that holds the keyboard focus, 0 for none: its card stays built while scrolled away.
    property var focusedTodoId: 0

    signal todoTapped(real todoId)
    signal addClicked()
    signal dragMoved(point pointer)
    signal dragEnded()
    signal keyMoveRequested(real todoId, int columnStep, int rowStep)
    signal focusTaken()
    // A card of this column got the keyboard focus: the board brings it into view.
    signal cardFocused(Item card)

    readonly property bool hovered: drag.active && drag.hoverColumn === index
    // Hovered outside the slots of its cards.
    readonly property bool freeHovered: hovered && drag.hoverSlot < 0
    readonly property color fill: ThemeProvider.dark ? ThemeProvider.surfaceVariant : ThemeProvider.surface

    width: 260
    height: box.height

    // The target under `pointer` (window coordinates) for the drag, or none when the pointer is outside.
    function track(): void {
        if (!drag.active) return
        const local = mapFromItem(null, drag.pointer.x, drag.pointer.y)
        if (local.x < 0 || local.x >= width || local.y < 0 || local.y >= height) {
            if (drag.hoverColumn === index) drag.setHover(-1, -1)
            return
        }
        drag.setHover(index, slotAt(content.mapFromItem(null, drag.pointer.x, drag.pointer.y).y))
    }
    // The card whose slot holds `y` (in the content's coordinates), or -1.
    function slotAt(y: real): int {
        return cardsArea.visible ? shownCards.slotAt(y - cardsArea.y) : -1
    }
    // Where the card area starts in the column.
    readonly property real cardsTop: content.y + cardsArea.y
    // The placeholder opens above the hovered card, unless that is the carried card itself.
    readonly property bool gapShown: hovered && drag.hoverSlot >= 0 && shownCards.todoIdAt(drag.hoverSlot) !== drag.todoId
    Connections {
        target: column.drag
        function onPointerChanged() { column.track() }
        function onScrolled() { column.track() }
    }

    Component {
        id: placeholder
        KanbanCardPlaceholder { card: column.drag.card }
    }

    AppCountBadge {
        width: column.width
        height: box.height
        count: column.count
        Rectangle {
            id: box
            objectName: "kanbanColumnBox"
            width: column.width
            height: content.implicitHeight + 16
            radius: 18
            color: column.fill
            border.width: 1.5
            border.color: column.freeHovered ? ThemeProvider.foreground : column.fill
            Behavior on border.color { ColorAnimation { duration: 150 } }

            Column {
                id: content
                x: 8
                y: 8
                width: column.width - 16
                spacing: 8
                KanbanColumnHeader {
                    width: parent.width
                    title: column.title
                    color: column.color
                    hasColor: column.hasColor
                }
                Item {
                    objectName: "kanbanNoTasks"
                    visible: column.count === 0 && !column.hovered
                    width: parent.width
                    height: 70
                    AppText {
                        anchors.centerIn: parent
                        role: TextRole.Content
                        tone: TextTone.Secondary
                        text: "No tasks"
                    }
                }
                Item {
                    id: cardsArea
                    objectName: "kanbanColumnCards"
                    visible: column.count > 0
                    width: parent.width
                    height: shownCards.contentHeight
                    AppSlot {
                        id: gap
                        y: shownCards.gapTop
                        visible: column.gapShown
                        width: parent.width
                        fillWidth: true
                        sourceComponent: column.gapShown ? placeholder : null
                    }
                    Repeater {
                        model: KanbanVisibleCardsModel {
                            id: shownCards
                            cards: column.cards
                            spacing: content.spacing
                            viewTop: column.viewTop - column.cardsTop
                            viewHeight: column.viewHeight
                            gapRow: column.gapShown ? column.drag.hoverSlot : -1
                            gapHeight: gap.height
                            pinnedIds: [column.drag.active ? column.drag.todoId : 0, column.focusTodoId, column.focusedTodoId]
                        }
                        delegate: KanbanCard {
                            id: cardItem
                            required property real cardY
                            y: cardY
                            width: cardsArea.width
                            drag: column.drag
                            overlay: column.overlay
                            focusTodoId: column.focusTodoId
                            onFocusTaken: column.focusTaken()
                            onActiveFocusChanged: {
                                if (cardItem.activeFocus) {
                                    column.focusedTodoId = cardItem.todoId
                                    column.cardFocused(cardItem)
                                } else if (column.focusedTodoId === cardItem.todoId) {
                                    column.focusedTodoId = 0
                                }
                            }
                            // Cards above that are measured now may push a focused card away: it is brought back.
                            onYChanged: if (cardItem.activeFocus) column.cardFocused(cardItem)
                            // Heights seen while the card is still being made are not its own yet.
                            property bool made: false
                            function report(): void {
                                shownCards.setMeasuredHeight(cardItem.todoId, cardItem.row, cardItem.implicitHeight)
                            }
                            onImplicitHeightChanged: if (made) report()
                            Component.onCompleted: {
                                made = true
                                report()
                            }
                            onTapped: todoId => column.todoTapped(todoId)
                            onDragMoved: pointer => column.dragMoved(pointer)
                            onDragEnded: column.dragEnded()
                            onKeyMoveRequested: (todoId, columnStep, rowStep) =>
                                                column.keyMoveRequested(todoId, columnStep, rowStep)
                        }
                    }
                }
                AppSlot {
                    visible: column.freeHovered
                    width: parent.width
                    fillWidth: true
                    sourceComponent: column.freeHovered ? placeholder : null
                }
                KanbanAddTaskButton {
                    width: parent.width
                    onTapped: column.addClicked()
                }
            }
        }
    }
}
