import QtQuick
import Vellora

// The task list page of the home shell: a title bar that scrolls away and comes back on scrolling up, a pinned
// search header (search field, filter button with its count, add button, and the quick-create button while there
// is search text) and the cards of the active project's tasks.
Item {
    id: screen
    objectName: "todoScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: page
    readonly property bool desktop: ThemeProvider.isDesktop(width)
    // The shell's floating chrome covers the page's lowest 88 px: the voice button on the desktop layout, the
    // page bar on the mobile one. The last card and the centred forms stay above it.
    readonly property real floatingRoom: 88
    // The desktop's voice button floats 24 px from the page's right edge, 64 px wide: the cards end 8 px before
    // it, so that it never covers one as the list scrolls beneath it (a start time stands at a card's right end).
    // The layout is the window's, as the shell's; taken out of its window (as the module is taken down) the page
    // keeps its room, so that its cards are not laid out again on their way out.
    property real floatingSideRoom: 16
    readonly property real windowWidth: Window.width
    function followWindow(): void {
        if (windowWidth > 0) floatingSideRoom = ThemeProvider.isDesktop(windowWidth) ? 24 + 64 + 8 : 16
    }
    Component.onCompleted: followWindow()
    onWindowWidthChanged: followWindow()

    TodoScreenModel { id: page }

    function openFilters(): void {
        const route = Navigator.showModal("/todos/filters", { initial: page.filters })
        if (route) route.closed.connect(result => { if (result) page.applyFilters(result) })
    }
    function openCreate(): void { Navigator.showModal("/todos/create") }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    TodoListSliver {
        id: list
        anchors.fill: parent
        model: page.todos
        rightInset: screen.floatingSideRoom
        visible: page.status === LoadStatus.Loaded && page.todos.count > 0
        onTodoTapped: todoId => Navigator.showModal(Routes.todoDetail(todoId))
        onEditRequested: todoId => Navigator.showModal(Routes.todoDetail(todoId))
        onDeleteRequested: todoId => Navigator.showModal(Routes.todoDelete(todoId))
        header: Item {
            width: 1
            height: titleBar.height + searchHeader.height + 8
            // A list at its top stays there while the search header grows or shrinks (the quick-create button,
            // a refusal under it), so the first card never slides under the header.
            onHeightChanged: if (list.contentY - list.originY < height) list.positionViewAtBeginning()
        }
        // Room for the on-screen keyboard and the shell's floating chrome.
        bottomMargin: Qt.inputMethod.keyboardRectangle.height + screen.floatingRoom
        // A quick-created task is the first card: the list comes back to it wherever it was scrolled.
        Connections {
            target: page
            function onQuickCreated() { list.positionViewAtBeginning() }
        }
    }

    // The loading, empty and error forms, centred below the search header; they scroll when the window is too
    // short for them.
    Flickable {
        id: body
        objectName: "todoListBody"
        y: titleBar.height + searchHeader.height
        width: screen.width
        height: Math.max(0, screen.height - y - screen.floatingRoom)
        visible: !list.visible
        clip: true
        contentWidth: width
        contentHeight: Math.max(height, (spinner.visible ? spinner.height : error.visible ? error.implicitHeight
                                         : empty.visible ? empty.implicitHeight : 0) + 32)
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        AppSpinner {
            id: spinner
            objectName: "todoListLoading"
            x: (body.width - width) / 2
            y: (body.contentHeight - height) / 2
            visible: page.status === LoadStatus.Loading
            size: 28
        }
        AppText {
            id: error
            objectName: "todoListError"
            visible: page.status === LoadStatus.Error
            x: 16
            y: (body.contentHeight - height) / 2
            width: body.width - 32
            role: TextRole.Content
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.errorText
        }
        Column {
            id: empty
            objectName: "todoListEmpty"
            visible: page.status === LoadStatus.Loaded && page.todos.count === 0
            x: (body.width - width) / 2
            y: (body.contentHeight - height) / 2
            spacing: 12
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                role: TextRole.Content
                tone: TextTone.Secondary
                text: screen.texts.todoListEmpty
            }
            AppButton {
                objectName: "emptyCreateButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: screen.texts.createTodoTitle
                onClicked: screen.openCreate()
            }
        }
    }

    Rectangle {
        id: searchHeader
        objectName: "todoSearchHeader"
        y: titleBar.y + titleBar.height
        width: screen.width
        height: searchColumn.implicitHeight + 32
        color: ThemeProvider.background
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: ThemeProvider.secondaryForeground
        }
        Column {
            id: searchColumn
            x: 16
            y: 16
            width: Math.min(500, parent.width - 32)
            spacing: 8
            Row {
                width: parent.width
                spacing: 8
                AppTextField {
                    id: searchField
                    objectName: "todoSearchField"
                    width: parent.width - filterBadge.width - addButton.width - 16
                    hint: screen.texts.search
                    maxLines: 1
                    keepsFocusOnTapOutside: true
                    // While there is text, a clear button takes the search icon's place.
                    suffix: text !== "" ? clearButton : searchIcon
                    onTextChanged: page.searchText = text
                    onAccepted: page.searchEdited()
                    Component {
                        id: searchIcon
                        AppIcon { name: "search"; size: 18; color: ThemeProvider.hint }
                    }
                    Component {
                        id: clearButton
                        AppIcon {
                            objectName: "searchClearButton"
                            name: "close"
                            size: 18
                            color: clearArea.containsMouse ? ThemeProvider.foreground : ThemeProvider.hint
                            Accessible.role: Accessible.Button
                            Accessible.name: "Clear"
                            Accessible.onPressAction: searchField.text = ""
                            MouseArea {
                                id: clearArea
                                anchors.fill: parent
                                anchors.margins: -6
                                hoverEnabled: true
                                cursorShape: Qt.PointingHandCursor
                                onClicked: searchField.text = ""
                            }
                        }
                    }
                    Connections {
                        target: searchField.inputItem
                        function onCursorPositionChanged() { page.searchEdited() }
                    }
                    Connections {
                        target: page
                        function onSearchTextChanged() { if (searchField.text !== page.searchText) searchField.text = page.searchText }
                    }
                }
                AppCountBadge {
                    id: filterBadge
                    count: page.filterCount
                    anchors.verticalCenter: parent.verticalCenter
                    AppButton {
                        objectName: "filterButton"
                        icon: "filter"
                        isSquare: true
                        type: AppButtonModel.Secondary
                        tooltip: "Filters"
                        onClicked: screen.openFilters()
                    }
                }
                AppButton {
                    id: addButton
                    objectName: "addTodoButton"
                    anchors.verticalCenter: parent.verticalCenter
                    icon: "add"
                    isSquare: true
                    tooltip: screen.texts.createTodoTitle
                    onClicked: screen.openCreate()
                }
            }
            AppButton {
                objectName: "quickCreateButton"
                visible: page.searchText !== ""
                width: parent.width
                // A long search text ends in an ellipsis inside the row rather than widening the button.
                keepsWidth: true
                text: screen.texts.createTodoTitle + " \"" + page.searchText + "\""
                isLoading: page.creating
                onClicked: page.quickCreate()
            }
            AppText {
                objectName: "quickCreateError"
                visible: page.createError !== ""
                width: parent.width
                role: TextRole.Caption
                tone: TextTone.Error
                wrapMode: Text.Wrap
                text: page.createError
            }
        }
    }

    // A refusal under quick create is about what the user did here; it does not wait for their return.
    onVisibleChanged: if (!visible) page.pageLeft()

    AppPageTitleBar {
        id: titleBar
        flickable: list
        title: screen.texts.todo_list
    }
}
