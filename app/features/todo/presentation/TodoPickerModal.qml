import QtQuick
import Vellora

// The picker of related tasks (from RelatedTodosSection): every project's tasks matching the search, without
// `excludedIds`, each toggled by a tap. Select closes it with the selection in the order its ids entered it
// (`preselectedIds` first); any other way out closes it with nothing. It searches a task list of its own.
Item {
    id: picker
    objectName: "todoPickerModal"
    property ModalRoute modalRoute: null
    property alias excludedIds: pickerModel.excludedIds
    property alias preselectedIds: pickerModel.selectedIds
    readonly property alias model: pickerModel
    readonly property var texts: LocaleChanger.localizations

    implicitHeight: bar.height + body.implicitHeight

    TodoPickerModel { id: pickerModel }

    Column {
        id: body
        y: bar.height
        x: 16
        width: picker.width - 32
        topPadding: 12
        bottomPadding: 16
        spacing: 12

        AppTextField {
            objectName: "todoPickerSearch"
            width: body.width
            hint: picker.texts.search
            maxLines: 1
            prefixIcon: Component { AppIcon { name: "search"; size: 18; color: ThemeProvider.hint } }
            onTextChanged: pickerModel.searchText = text
        }
        AppSpinner {
            visible: pickerModel.status === LoadStatus.Loading
            anchors.horizontalCenter: parent.horizontalCenter
        }
        AppText {
            objectName: "todoPickerEmpty"
            visible: pickerModel.status !== LoadStatus.Loading && pickerModel.todos.count === 0
            width: body.width
            horizontalAlignment: Text.AlignHCenter
            role: TextRole.Content
            tone: TextTone.Secondary
            text: picker.texts.noTodosAvailable
        }
        Repeater {
            model: pickerModel.status === LoadStatus.Loading ? null : pickerModel.todos
            delegate: Rectangle {
                id: frame
                required property var model
                readonly property bool selected: pickerModel.selectedIds.indexOf(model.todoId) >= 0
                objectName: "todoPickerItem"
                width: body.width
                height: tile.implicitHeight + 8
                radius: 8
                color: "transparent"
                border.width: selected ? 2 : 1
                border.color: selected ? ThemeProvider.colorScheme.primary : Qt.rgba(0.5, 0.5, 0.5, 0.3)
                TapHandler { onTapped: pickerModel.toggle(frame.model.todoId) }
                TodoTile {
                    id: tile
                    x: 4
                    y: 4
                    width: frame.width - 8
                    todoId: frame.model.todoId
                    title: frame.model.title
                    priority: frame.model.priority
                    startTime: frame.model.startTime
                    endTime: frame.model.endTime
                    statusName: frame.model.statusName
                    statusColor: frame.model.statusColor
                    isUrgent: frame.model.isUrgent
                    tapAction: id => pickerModel.toggle(id)
                }
            }
        }
        AppText {
            objectName: "todoPickerCount"
            visible: pickerModel.selectedIds.length > 0
            role: TextRole.Content
            text: picker.texts.selected(pickerModel.selectedIds.length)
        }
        AppButton {
            objectName: "todoPickerSelect"
            width: body.width
            text: picker.texts.select
            size: AppButtonModel.Large
            action: pickerModel.selectedIds.length > 0 ? () => picker.modalRoute.pop(pickerModel.selectedIds) : null
        }
    }

    AppModalAppBar {
        id: bar
        width: picker.width
        route: picker.modalRoute
        title: picker.texts.selectTodos
    }
}
