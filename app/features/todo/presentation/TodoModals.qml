pragma ComponentBehavior: Bound
pragma Singleton
import QtQuick
import Vellora

// The one way every screen opens the task modals: the editor (new task or existing one), the delete
// confirmation and the list page's filter sheet. Each returns what it opened. The modals are loaded by address:
// a singleton of the module cannot name the module's own types.
//
//   TodoModals.openEditor(todo.id)
//   TodoModals.openFilters(values).closed.connect(result => { if (result) apply(result) })
QtObject {
    // The create screen with its preset values ({selectedDate, initialStatusId, initialTask: a proposal in its
    // stored form}, all optional).
    // Its route is named "/todos/create".
    function openCreate(properties) {
        return openScreen("TodoCreateScreenImpl", properties || {}, RouteFactory.todoCreate())
    }
    // The edit screen of the task with `todoId`, on the route "/todos/<id>".
    function openEditor(todoId) {
        return openScreen("TodoUpdateScreenImpl", { todoId: todoId }, RouteFactory.todoDetail(todoId))
    }

    // The delete confirmation for the task with `todoId`: an alert above every page and modal.
    function confirmDelete(todoId) {
        if (!ModalPresenter.host) return null
        return Qt.createComponent("qrc:/Vellora/DeleteTodoModal.qml").createObject(ModalPresenter.host, { todoId: todoId })
    }
    // The filter sheet opened with the list page's values ({priorities, statusIds, isUrgent}); its route closes
    // with the values of Apply, or with none.
    function openFilters(values) {
        if (!ModalPresenter.host) return null
        return ModalPresenter.host.showAppModal(Qt.createComponent("qrc:/Vellora/TodoFilterModal.qml"), { initial: values })
    }

    function openScreen(screenName, properties, routeName) {
        if (!ModalPresenter.host) return null
        const screen = Navigator.screen(screenName)
        const component = Qt.createComponent(screen.source)
        return ModalPresenter.host.view(component, Object.assign({}, screen.properties, properties), routeName)
    }
}
