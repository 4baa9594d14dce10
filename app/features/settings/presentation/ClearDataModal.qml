import QtQuick
import Vellora

// Clearing all data: a warning, then a button that must be held for ten seconds. While the clear runs nothing
// closes the modal; a failed clear shows its error, keeps the data and offers the hold again.
AppModalBody {
    id: modal
    readonly property var texts: LocaleChanger.localizations
    readonly property ClearDataModel model: clear
    // Set by the modal host.
    property ModalRoute modalRoute: null
    // Called once everything is cleared, before the modal closes.
    property var clearedAction: null
    property int holdDuration: 10000

    title: texts.clearData

    ClearDataModel {
        id: clear
        onCleared: {
            if (typeof modal.clearedAction === "function") modal.clearedAction()
            if (modal.modalRoute) modal.modalRoute.pop(true)
        }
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
    Text {
        text: modal.texts.clearDataDescription
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: ThemeProvider.textColor
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 15
    }
    // A new button after each failed clear: a completed hold stays full for the life of its button.
    Loader {
        id: holdSlot
        readonly property int attempts: clear.failedAttempts
        onAttemptsChanged: { active = false; active = true }
        sourceComponent: AppHoldButton {
            objectName: "holdButton"
            width: holdSlot.width
            label: modal.texts.clearDataHold
            holdDuration: modal.holdDuration
            isLoading: clear.loading
            onCompleted: clear.clear()
        }
    }
    Text {
        text: modal.texts.clearDataHoldHint
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: ThemeProvider.secondaryForeground
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 12
    }
    Text {
        objectName: "errorText"
        visible: clear.errorText !== ""
        text: clear.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: ThemeProvider.colorScheme.error
        font.family: ThemeProvider.fontFamily
        font.pixelSize: 13
    }
    AppButton {
        objectName: "cancelButton"
        type: AppButtonModel.Ghost
        size: AppButtonModel.Large
        text: modal.texts.cancel
        action: clear.loading ? null : () => { if (modal.modalRoute) modal.modalRoute.dismiss() }
    }
}
