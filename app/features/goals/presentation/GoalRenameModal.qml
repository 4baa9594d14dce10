pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Renaming a goal (the route "/goals/<id>/rename"): the name field opens with the goal's own title (empty for a
// goal named after its finish task). Update stores it and closes; a failed write keeps the dialog and the text
// open and shows the error under the field.
AppModalBody {
    id: modal
    objectName: "goalRenameModal"
    readonly property var texts: LocaleChanger.localizations
    readonly property GoalRenameModel model: rename
    // Set by the modal host.
    property ModalRoute modalRoute: null
    // The route's id and the opener's argument.
    property real goalId: 0
    property string storedTitle: ""

    title: texts.goalRename

    GoalRenameModel {
        id: rename
        goalId: modal.goalId
        onSaved: if (modal.modalRoute) modal.modalRoute.pop(true)
    }

    AppTextField {
        id: field
        objectName: "goalNameField"
        hint: modal.texts.goalNameHint
        maxLines: 1
        errorText: rename.errorText
        onAccepted: rename.save(text)
        // Typing renames at once: the field has the focus when the dialog opens.
        Component.onCompleted: {
            text = modal.storedTitle
            forceActiveFocus()
        }
    }
    AppButton {
        objectName: "goalRenameSave"
        type: AppButtonModel.Primary
        size: AppButtonModel.Large
        text: modal.texts.update
        isLoading: rename.saving
        onClicked: rename.save(field.text)
    }
    AppButton {
        objectName: "goalRenameCancel"
        type: AppButtonModel.Ghost
        size: AppButtonModel.Large
        text: modal.texts.cancel
        onClicked: { if (modal.modalRoute) modal.modalRoute.dismiss() }
    }
}
