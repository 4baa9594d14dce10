import QtQuick
import Vellora

// What the calendar page opens, for both layouts: the task editor, the create screen on the selected day and the
// statistics year view as the month picker, whose tapped day comes back to the page's model.
QtObject {
    id: routes
    required property HomeScreenModel home

    function openTodo(todoId: real): void { Navigator.showModal(Routes.todoDetail(todoId)) }
    function openDelete(todoId: real): void { Navigator.showModal(Routes.todoDelete(todoId)) }
    function openCreate(): void { Navigator.showModal("/todos/create", routes.home.createArguments()) }
    function openMonthPicker(): void {
        // No route (the picker is not in this build's table) opens nothing.
        const route = Navigator.showModal("/statistics", { initialDate: routes.home.pickerInitialDate() })
        if (route) route.closed.connect(result => routes.home.monthPicked(result))
    }
}
