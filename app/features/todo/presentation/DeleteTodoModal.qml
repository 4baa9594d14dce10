pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The confirmation before a task is deleted (TodoModals.confirmDelete): Cancel closes it at any time; Delete
// deletes and closes it once the task is gone. A failed deletion stays open with its error, Delete enabled again.
AppAlert {
    id: dialog
    objectName: "deleteTodoModal"
    property alias todoId: model.todoId
    readonly property alias model: model
    readonly property var texts: LocaleChanger.localizations

    title: texts.delete
    message: model.errorText !== "" ? texts.delete_todo_confirmation + "\n\n" + model.errorText
                                    : texts.delete_todo_confirmation
    onEscapePressed: dialog.destroy()

    DeleteTodoModel {
        id: model
        onDeleted: dialog.destroy()
    }

    AppButton {
        objectName: "cancelDeleteButton"
        width: dialog.actionWidth
        text: dialog.texts.cancel
        type: AppButtonModel.Secondary
        onClicked: dialog.destroy()
    }
    AppButton {
        objectName: "confirmDeleteButton"
        width: dialog.actionWidth
        text: dialog.texts.delete
        type: AppButtonModel.Danger
        isLoading: model.deleting
        onClicked: model.confirm()
    }
}
