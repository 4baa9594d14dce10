pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The confirmation before a task is deleted (the route "/todos/<id>/delete"): Cancel closes it at any time; Delete
// deletes and closes it once the task is gone. A failed deletion stays open with its error, Delete enabled again.
// Whatever else shows the task closes on the deletion by itself (an editor of it, its card among an editor's
// related tasks), wherever the deletion came from.
AppAlert {
    id: dialog
    objectName: "deleteTodoModal"
    property alias todoId: model.todoId
    readonly property alias model: model
    readonly property var texts: LocaleChanger.localizations
    // Set by the modal host.
    property ModalRoute modalRoute: null

    title: texts.delete
    message: model.errorText !== "" ? texts.delete_todo_confirmation + "\n\n" + model.errorText
                                    : texts.delete_todo_confirmation
    onEscapePressed: dialog.close()

    function close(): void { if (modalRoute) modalRoute.dismiss() }

    DeleteTodoModel {
        id: model
        onDeleted: if (dialog.modalRoute) dialog.modalRoute.pop(true)
    }

    AppButton {
        objectName: "cancelDeleteButton"
        width: dialog.actionWidth
        text: dialog.texts.cancel
        type: AppButtonModel.Secondary
        onClicked: dialog.close()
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
