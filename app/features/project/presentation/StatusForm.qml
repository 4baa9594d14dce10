pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The form of AddStatusModal and UpdateStatusModal: a name and a colour from the palette. It saves the status
// itself and closes once the write has succeeded (with {name, color}); a failed write keeps it open with the
// error under the name field.
Column {
    id: form
    property ModalRoute modalRoute: null
    // The status being edited ({id, name, argb}); null adds a new status to the active project.
    property var status: null
    readonly property var texts: LocaleChanger.localizations
    property alias model: formModel

    StatusFormModel {
        id: formModel
        statusId: form.status ? form.status.id : 0
        statusColor: form.status ? form.status.argb : 0
        name: form.status ? form.status.name : ""
        onSaved: { if (form.modalRoute) form.modalRoute.pop({ name: formModel.name.trim(), color: formModel.swatches[formModel.selectedIndex] }) }
    }

    AppModalAppBar {
        width: form.width
        title: form.status ? form.texts.update : form.texts.create
        AppButton {
            objectName: "statusSubmit"
            icon: "check"
            isSquare: true
            tooltip: form.status ? form.texts.update : form.texts.create
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            isLoading: formModel.saving
            onClicked: formModel.submit()
        }
    }
    Item { width: 1; height: 16 }
    AppTextField {
        objectName: "statusNameField"
        x: 16
        width: form.width - 32
        hint: form.texts.title
        maxLines: 1
        text: form.status ? form.status.name : ""
        errorText: formModel.errorText
        onTextChanged: formModel.name = text
        onAccepted: formModel.submit()
    }
    Item { width: 1; height: 16 }
    AppText {
        role: TextRole.RowLabel
        x: 16
        text: "Color"
    }
    Item { width: 1; height: 10 }
    Flow {
        x: 16
        width: form.width - 32
        spacing: 10
        Repeater {
            model: formModel.swatches
            delegate: Item {
                id: swatch
                required property int index
                required property color modelData
                readonly property bool selected: formModel.selectedIndex === index
                objectName: "swatch" + index
                width: 36
                height: 36
                // The glow of the selected colour.
                Rectangle {
                    anchors.centerIn: parent
                    width: 42
                    height: 42
                    radius: 21
                    color: swatch.modelData
                    opacity: swatch.selected ? 0.25 : 0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 38
                    height: 38
                    radius: 19
                    color: swatch.modelData
                    opacity: swatch.selected ? 0.5 : 0
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: swatch.modelData
                    border.width: 3
                    border.color: swatch.selected ? ThemeProvider.colorScheme.primary : "transparent"
                    Behavior on border.color { ColorAnimation { duration: 150 } }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: formModel.selectedIndex = swatch.index
                }
            }
        }
    }
    // Room for an on-screen keyboard.
    Item { width: 1; height: 24 + Qt.inputMethod.keyboardRectangle.height }
}
