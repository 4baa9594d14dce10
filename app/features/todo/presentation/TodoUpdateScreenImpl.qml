pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The editor of the task with `todoId` (the route "/todos/<id>"), with its menu that deletes the task.
TodoEditorForm {
    objectName: "todoUpdateScreen"
}
