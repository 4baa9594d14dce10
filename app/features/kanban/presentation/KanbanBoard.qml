pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The board: its columns in one row, 12 px apart and aligned at their tops, scrolling sideways. It turns a
// card's release into a drop on the target under the pointer, stops the drag when the window loses focus, and
// brings a card that gets the keyboard focus into view. Across a resize it keeps the column the user was looking
// at in view. What a tap, an add button or a drop opens or stores is the page's to decide.
Flickable {
    id: board
    objectName: "kanbanBoard"
    required property KanbanColumnsModel columns
    required property KanbanDragController drag
    required property Item overlay
    // The task whose next card takes the keyboard focus; 0 for none.
    property var focusTodoId: 0
    // The part of the page that shows, in the board's coordinates: the columns build only the cards near it.
    property real viewTop: 0
    property real viewHeight: height

    // A card was released over the column at `column`: over the slot of its card at `slot`, or over its free
    // part when `slot` is -1.
    signal dropped(int column, int slot, real todoId)
    signal todoTapped(real todoId)
    // A column's "Add task": its status id, null for "No Status".
    signal addRequested(var statusId)
    signal keyMoveRequested(real todoId, int columnStep, int rowStep)
    // A card got the keyboard focus; the page scrolls it into view vertically.
    signal cardFocused(Item card)

    // Room for the columns' count badges, which stand out over their corners.
    readonly property real badgeRoom: 12
    implicitHeight: row.height + 2 * badgeRoom
    contentWidth: row.width + 32
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: !drag.active
    clip: true

    function release(): void {
        const column = drag.hoverColumn
        const slot = drag.hoverSlot
        if (drag.end() && column >= 0) board.dropped(column, slot, drag.card.todoId)
    }
    // Scrolls the row so that `item` shows whole (or at least its start).
    function reveal(item: Item): void {
        const left = item.mapToItem(row, 0, 0).x + row.x
        const right = left + item.width
        if (left < contentX + 16) contentX = Math.max(0, left - 16)
        else if (right > contentX + width - 16) contentX = Math.min(contentWidth - width, right - width + 16)
    }

    // The column the user was looking at (the first that shows whole, else the one that shows most) and where its
    // start stood in the view. A resize leaves it there while it fits and otherwise brings it just far enough in
    // to show whole, so that a narrower window never opens on the tail of a column; only the user's scrolling
    // changes it. The columns' places are reckoned from their fixed width rather than read from them: a resize
    // also comes while the page is torn down, when the columns may be half gone.
    readonly property real columnWidth: 260
    readonly property real columnSpacing: 12
    readonly property real rowStart: 16
    property int viewedColumn: 0
    property real viewedColumnAt: rowStart
    property real viewedWidth: 0
    function columnLeft(index: int): real { return rowStart + index * (columnWidth + columnSpacing) }
    function noteViewedColumn(): void {
        let viewed = 0
        let mostShown = -1
        for (let i = 0; i < columnsRepeater.count; ++i) {
            const left = columnLeft(i) - contentX
            const shown = Math.min(left + columnWidth, width) - Math.max(left, 0)
            if (shown > mostShown) {
                viewed = i
                mostShown = shown
            }
            if (shown >= columnWidth) break
        }
        viewedColumn = viewed
        viewedColumnAt = columnLeft(viewed) - contentX
    }
    function keepViewedColumn(): void {
        if (viewedColumn >= columnsRepeater.count) return
        const left = columnLeft(viewedColumn)
        const right = left + columnWidth + 16
        let start = left - viewedColumnAt
        if (right > start + width) start = right - width
        start = Math.min(start, left - 16)
        contentX = Math.max(0, Math.min(start, contentWidth - width))
    }
    onContentXChanged: if (width === viewedWidth) noteViewedColumn()
    onWidthChanged: {
        keepViewedColumn()
        viewedWidth = width
    }

    readonly property size windowSize: Qt.size(Window.width, Window.height)
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: if (!windowActive) drag.cancel()

    Row {
        id: row
        x: board.rowStart
        y: board.badgeRoom
        spacing: board.columnSpacing
        Repeater {
            id: columnsRepeater
            model: board.columns
            delegate: KanbanColumn {
                width: board.columnWidth
                drag: board.drag
                overlay: board.overlay
                focusTodoId: board.focusTodoId
                viewTop: board.viewTop - row.y
                viewHeight: board.viewHeight
                onTodoTapped: todoId => board.todoTapped(todoId)
                onAddClicked: board.addRequested(statusId)
                onDragMoved: pointer => board.drag.move(pointer, board.windowSize)
                onDragEnded: board.release()
                onKeyMoveRequested: (todoId, columnStep, rowStep) => {
                    board.focusTodoId = todoId
                    board.keyMoveRequested(todoId, columnStep, rowStep)
                }
                onFocusTaken: board.focusTodoId = 0
                onCardFocused: card => {
                    board.reveal(card)
                    board.cardFocused(card)
                }
            }
        }
    }
}
