pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Clearing all data (the route "/settings/clear-data"): a warning, then a button that must be held for ten seconds.
// While the clear runs nothing closes the modal; a failed clear shows its error, keeps the data and offers the hold
// again. Once everything is cleared it closes with true.
AppModalBody {
    id: modal
    readonly property var texts: LocaleChanger.localizations
    readonly property ClearDataModel model: clear
    // Set by the modal host.
    property ModalRoute modalRoute: null
    property int holdDuration: 10000

    title: texts.clearData

    ClearDataModel {
        id: clear
        onCleared: if (modal.modalRoute) modal.modalRoute.pop(true)
    }
    Binding {
        target: modal.modalRoute
        property: "canPop"
        value: !clear.loading
        when: modal.modalRoute !== null
    }

    Item {
        implicitHeight: 40
        ShellIcon { anchors.horizontalCenter: parent.horizontalCenter; name: "warning_amber_rounded"; size: 40; color: ThemeProvider.colorScheme.error }
    }
    AppText {
        role: TextRole.Content
        text: modal.texts.clearDataDescription
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    // A new button after each failed clear: a completed hold stays full for the life of its button.
    AppSlot {
        id: holdSlot
        readonly property int attempts: clear.failedAttempts
        onAttemptsChanged: rebuild()
        sourceComponent: AppHoldButton {
            objectName: "holdButton"
            width: holdSlot.width
            label: modal.texts.clearDataHold
            holdDuration: modal.holdDuration
            isLoading: clear.loading
            onCompleted: clear.clear()
        }
    }
    AppText {
        role: TextRole.BodySmall
        tone: TextTone.Secondary
        text: modal.texts.clearDataHoldHint
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    AppText {
        objectName: "errorText"
        role: TextRole.Caption
        tone: TextTone.Error
        visible: clear.errorText !== ""
        text: clear.errorText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
    }
    AppButton {
        objectName: "cancelButton"
        type: AppButtonModel.Ghost
        size: AppButtonModel.Large
        text: modal.texts.cancel
        enabled: !clear.loading
        onClicked: { if (modal.modalRoute) modal.modalRoute.dismiss() }
    }
}
