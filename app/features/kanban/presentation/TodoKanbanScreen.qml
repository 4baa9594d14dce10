pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The kanban page of the home shell: the title bar "Kanban" with an add button, then the active project's board,
// scrolling up and down as a page while its columns scroll sideways. A card's tap opens the task editor, an add
// button the create screen (a column's with its status), and a drop or a keyboard move stores the column's new
// order. The carried card is drawn above everything here, so no scrolling view clips it.
Item {
    id: screen
    objectName: "todoKanbanScreen"
    readonly property alias model: page
    readonly property alias drag: dragState
    // The shell's floating chrome covers the page's lowest 88 px: the voice button on the desktop layout, the
    // page bar on the mobile one.
    readonly property real floatingRoom: 88

    KanbanBoardModel { id: page }
    KanbanDragController {
        id: dragState
        horizontalFlickable: board
        verticalFlickable: scroller
    }

    function openCreate(statusId: var): void {
        Navigator.showModal("/todos/create", statusId === null || statusId === undefined ? {} : { initialStatusId: statusId })
    }
    // Scrolls the page so that `item` shows whole, below the title bar.
    function reveal(item: Item): void {
        const top = item.mapToItem(scroller.contentItem, 0, 0).y
        const bottom = top + item.height
        const visibleTop = scroller.contentY + titleBar.height + 8
        const visibleBottom = scroller.contentY + scroller.height - screen.floatingRoom
        if (top < visibleTop) scroller.contentY = Math.max(0, top - titleBar.height - 8)
        else if (bottom > visibleBottom) scroller.contentY = Math.min(
            Math.max(0, scroller.contentHeight + scroller.bottomMargin - scroller.height), bottom - scroller.height + screen.floatingRoom)
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Flickable {
        id: scroller
        objectName: "kanbanPage"
        anchors.fill: parent
        visible: page.status === LoadStatus.Loaded
        contentWidth: width
        contentHeight: boardColumn.y + boardColumn.height + 16
        bottomMargin: screen.floatingRoom
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        interactive: !dragState.active

        Column {
            id: boardColumn
            y: titleBar.height
            width: scroller.width
            spacing: 4
            Rectangle {
                id: moveError
                objectName: "kanbanMoveError"
                visible: page.moveError !== ""
                x: 16
                width: Math.min(500, parent.width - 32)
                height: moveErrorText.implicitHeight + 16
                radius: 12
                color: ThemeProvider.surface
                border.width: 1
                border.color: ThemeProvider.colorScheme.error
                AppText {
                    id: moveErrorText
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 24 - closeError.width
                    role: TextRole.Caption
                    tone: TextTone.Error
                    wrapMode: Text.Wrap
                    text: page.moveError
                }
                AppIcon {
                    id: closeError
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "close"
                    size: 16
                    color: ThemeProvider.hint
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: page.dismissMoveError()
                }
            }
            KanbanBoard {
                id: board
                width: parent.width
                height: implicitHeight
                columns: page.columns
                drag: dragState
                overlay: overlay
                viewTop: scroller.contentY - boardColumn.y - board.y
                viewHeight: scroller.height
                onTodoTapped: todoId => Navigator.showModal(Routes.todoDetail(todoId))
                onAddRequested: statusId => screen.openCreate(statusId)
                onDropped: (column, slot, todoId) => page.drop(column, slot, todoId)
                onKeyMoveRequested: (todoId, columnStep, rowStep) => {
                    if (!page.moveByKey(todoId, columnStep, rowStep)) board.focusTodoId = 0
                }
                onCardFocused: card => screen.reveal(card)
            }
        }
    }

    // The loading and error forms, centred below the title bar.
    AppSpinner {
        objectName: "kanbanLoading"
        x: (screen.width - width) / 2
        y: titleBar.height + (screen.height - titleBar.height - screen.floatingRoom - height) / 2
        visible: page.status === LoadStatus.Loading
        size: 28
    }
    AppText {
        objectName: "kanbanError"
        visible: page.status === LoadStatus.Error
        x: 16
        y: titleBar.height + (screen.height - titleBar.height - screen.floatingRoom - height) / 2
        width: screen.width - 32
        role: TextRole.Content
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: page.errorText
    }

    AppPageTitleBar {
        id: titleBar
        flickable: scroller
        title: "Kanban"
        AppButton {
            objectName: "kanbanAddButton"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            icon: "add"
            isSquare: true
            type: AppButtonModel.Secondary
            tooltip: LocaleChanger.localizations.createTodoTitle
            onClicked: screen.openCreate(null)
        }
    }

    // Above everything: the carried card.
    Item {
        id: overlay
        objectName: "kanbanOverlay"
        anchors.fill: parent
    }
}
