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

    TodoScreenModel { id: page }

    function openFilters(): void {
        const route = TodoModals.openFilters(page.filters)
        if (route) route.closed.connect(result => { if (result) page.applyFilters(result) })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    TodoListSliver {
        id: list
        anchors.fill: parent
        model: page.todos
        visible: page.status === LoadStatus.Loaded && page.todos.count > 0
        tapAction: todoId => TodoModals.openEditor(todoId)
        header: Item { width: 1; height: titleBar.height + searchHeader.height + 8 }
        // Room for the on-screen keyboard and, on the mobile layout, the floating page bar.
        bottomMargin: Qt.inputMethod.keyboardRectangle.height + (screen.desktop ? 0 : 88)
    }

    Item {
        id: body
        y: titleBar.height + searchHeader.height
        width: screen.width
        height: screen.height - y - (screen.desktop ? 0 : 88)
        visible: !list.visible
        AppSpinner {
            objectName: "todoListLoading"
            anchors.centerIn: parent
            visible: page.status === LoadStatus.Loading
            size: 28
        }
        AppText {
            objectName: "todoListError"
            visible: page.status === LoadStatus.Error
            anchors.centerIn: parent
            width: parent.width - 32
            role: TextRole.Content
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.errorText
        }
        Column {
            objectName: "todoListEmpty"
            visible: page.status === LoadStatus.Loaded && page.todos.count === 0
            anchors.centerIn: parent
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
                onClicked: TodoModals.openCreate()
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
                    suffix: Component { AppIcon { name: "search"; size: 18; color: ThemeProvider.hint } }
                    onTextChanged: page.searchText = text
                    onAccepted: page.searchEdited()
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
                    onClicked: TodoModals.openCreate()
                }
            }
            AppButton {
                objectName: "quickCreateButton"
                visible: page.searchText !== ""
                width: parent.width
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

    AppPageTitleBar {
        id: titleBar
        flickable: list
        title: screen.texts.todo_list
    }
}
