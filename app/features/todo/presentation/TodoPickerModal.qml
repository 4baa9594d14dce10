import QtQuick
import Vellora

// The picker of related tasks (from RelatedTodosSection, in a draggable sheet): every project's tasks matching the
// search, without `excludedIds`, each toggled by a tap. Select closes it with the selection in the order its ids
// entered it (`preselectedIds` first); any other way out closes it with nothing. It searches a task list of its
// own. The list creates tiles only for the rows in view, so thousands of tasks stay cheap; the header, the search
// and the footer stay put while it scrolls.
Item {
    id: picker
    objectName: "todoPickerModal"
    property ModalRoute modalRoute: null
    property alias excludedIds: pickerModel.excludedIds
    property alias preselectedIds: pickerModel.selectedIds
    readonly property alias model: pickerModel
    // The list the sheet's drag scrolls.
    readonly property Flickable sheetList: list
    readonly property var texts: LocaleChanger.localizations
    readonly property bool loading: pickerModel.status === LoadStatus.Loading

    TodoPickerModel { id: pickerModel }

    AppModalAppBar {
        id: bar
        width: picker.width
        route: picker.modalRoute
        title: picker.texts.selectTodos
    }
    AppTextField {
        id: search
        objectName: "todoPickerSearch"
        x: 16
        y: bar.height + 12
        width: picker.width - 32
        hint: picker.texts.search
        maxLines: 1
        prefixIcon: Component { AppIcon { name: "search"; size: 18; color: ThemeProvider.hint } }
        onTextChanged: pickerModel.searchText = text
    }
    Item {
        id: body
        x: 16
        y: search.y + search.height + 12
        width: picker.width - 32
        height: Math.max(0, footer.y - y)

        AppSpinner {
            visible: picker.loading
            anchors.centerIn: parent
        }
        AppText {
            objectName: "todoPickerEmpty"
            visible: !picker.loading && pickerModel.todos.count === 0
            anchors.verticalCenter: parent.verticalCenter
            width: body.width
            horizontalAlignment: Text.AlignHCenter
            role: TextRole.Content
            tone: TextTone.Secondary
            text: picker.texts.noTodosAvailable
        }
        ListView {
            id: list
            objectName: "todoPickerList"
            visible: !picker.loading
            anchors.fill: parent
            clip: true
            spacing: 16
            // The sheet drives its scrolling, so that a drag at its start moves the sheet.
            interactive: false
            boundsBehavior: Flickable.StopAtBounds
            model: pickerModel.todos
            // Each card sits 4 px inside its selection frame: the frame is drawn around the card, and the header,
            // the footer and the spacing leave the room it takes.
            header: Item { height: 4 }
            footer: Item { height: 4 }
            delegate: TodoTile {
                id: tile
                readonly property bool selected: pickerModel.selectedIds.indexOf(tile.todoId) >= 0
                x: 4
                width: ListView.view.width - 8
                onTapped: todoId => pickerModel.toggle(todoId)
                onEditRequested: todoId => Navigator.showModal(Routes.todoDetail(todoId))
                onDeleteRequested: todoId => Navigator.showModal(Routes.todoDelete(todoId))
                Rectangle {
                    objectName: "todoPickerItem"
                    z: -1
                    anchors.fill: parent
                    anchors.margins: -4
                    radius: 8
                    color: "transparent"
                    border.width: tile.selected ? 2 : 1
                    border.color: tile.selected ? ThemeProvider.colorScheme.primary : Qt.rgba(0.5, 0.5, 0.5, 0.3)
                    TapHandler { onTapped: pickerModel.toggle(tile.todoId) }
                }
            }
        }
    }
    Column {
        id: footer
        x: 16
        y: picker.height - height
        width: picker.width - 32
        topPadding: 12
        bottomPadding: 16
        spacing: 12

        AppText {
            objectName: "todoPickerCount"
            visible: pickerModel.selectedIds.length > 0
            role: TextRole.Content
            text: picker.texts.selected(pickerModel.selectedIds.length)
        }
        AppButton {
            objectName: "todoPickerSelect"
            width: footer.width
            text: picker.texts.select
            size: AppButtonModel.Large
            enabled: pickerModel.selectedIds.length > 0
            onClicked: picker.modalRoute.pop(pickerModel.selectedIds)
        }
    }
}
