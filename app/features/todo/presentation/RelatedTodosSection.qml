pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The editor's related tasks: a card per related task with a button that removes it, and Add, which opens the
// picker in a draggable sheet (without the edited task) preselected with the current ids and takes its selection
// as the new list. A card's menu opens that task's editor over this one, or its delete confirmation.
Column {
    id: section
    objectName: "relatedTodosSection"
    property TodoEditorModel editor: null
    readonly property var texts: LocaleChanger.localizations

    spacing: 8

    RelatedTodosModel {
        id: related
        ids: section.editor ? section.editor.relatedIds : []
    }

    function openPicker(): void {
        if (!editor) return
        const route = Navigator.showModal("/todos/picker", {
            excludedIds: editor.todoId !== 0 ? [editor.todoId] : [],
            preselectedIds: editor.relatedIds
        })
        if (route) route.closed.connect(ids => { if (ids && section.editor) section.editor.relatedIds = ids })
    }

    AppText {
        role: TextRole.TitleSmall
        font.bold: true
        text: section.texts.relatedTodos
    }
    Repeater {
        model: related.todos
        // The remove button sits 8 px to the right of the card, outside it.
        delegate: TodoTile {
            id: row
            width: section.width - removeButton.width - 8
            onEditRequested: todoId => Navigator.showModal(Routes.todoDetail(todoId))
            onDeleteRequested: todoId => Navigator.showModal(Routes.todoDelete(todoId))
            AppButton {
                id: removeButton
                objectName: "removeRelatedTodo_" + row.todoId
                x: row.width + 8
                anchors.verticalCenter: parent.verticalCenter
                icon: "close"
                isSquare: true
                type: AppButtonModel.Danger
                size: AppButtonModel.Small
                onClicked: section.editor.removeRelatedTodo(row.todoId)
            }
        }
    }
    AppButton {
        objectName: "addRelatedTodoButton"
        width: section.width
        text: section.texts.add
        size: AppButtonModel.Large
        // The picker starts from the task's relations, so it waits until they are in.
        enabled: !section.editor || !section.editor.relationsLoading
        onClicked: section.openPicker()
    }
}
