pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Tells the user of an open editor that its task was deleted elsewhere (by an outside agent), before the editor
// closes with the edits that can no longer be saved (the route "/todos/<id>/deleted"). OK, which has the keyboard,
// or Escape closes it.
AppAlert {
    id: alert
    objectName: "todoDeletedAlert"
    property double todoId: 0
    readonly property var texts: LocaleChanger.localizations
    // Set by the modal host.
    property ModalRoute modalRoute: null

    title: texts.id_number(todoId)
    message: texts.todoDeletedElsewhere
    onEscapePressed: alert.close()
    initialFocus: okButton

    function close(): void { if (modalRoute) modalRoute.dismiss() }

    AppButton {
        id: okButton
        objectName: "todoDeletedOkButton"
        width: alert.actionWidth
        text: alert.texts.ok
        type: AppButtonModel.Primary
        onClicked: alert.close()
    }
}
