pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The editor for a new task (the route "/todos/create"): the day given as `selectedDate` (else today) from 13:00 to
// 14:00, priority low, the opener's status, in the active project.
TodoEditorForm {
    objectName: "todoCreateScreen"
}
