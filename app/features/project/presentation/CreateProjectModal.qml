pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The new-project form, the route "/projects/create". It closes with the created project
// ({id, name, createdAt}) once it is created and listed; closing it otherwise gives nothing.
Column {
    id: form
    property ModalRoute modalRoute: null
    readonly property var texts: LocaleChanger.localizations
    property alias model: formModel

    CreateProjectFormModel {
        id: formModel
        onCreated: project => { if (form.modalRoute) form.modalRoute.pop(project) }
    }

    AppModalAppBar {
        width: form.width
        title: form.texts.newProject
        AppButton {
            objectName: "createProjectSubmit"
            icon: "check"
            isSquare: true
            tooltip: form.texts.create
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            isLoading: formModel.saving
            onClicked: formModel.submit()
        }
    }
    Item { width: 1; height: 16 }
    AppTextField {
        id: nameField
        objectName: "projectNameField"
        x: 16
        width: form.width - 32
        hint: form.texts.projectName
        maxLines: 1
        keepsFocusOnTapOutside: true
        errorText: formModel.errorText
        onTextChanged: formModel.name = text
        onAccepted: formModel.submit()
        Component.onCompleted: forceActiveFocus()
    }
    // Room for an on-screen keyboard.
    Item { width: 1; height: 16 + Qt.inputMethod.keyboardRectangle.height }
}
