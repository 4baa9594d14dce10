pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A short notice at the bottom of the window, over the page and its modals, for 4 seconds; a new message replaces
// the one shown.
//
//   AppSnackBar { id: snackBar }
//   snackBar.show(texts.aiTranscribeFailed)
Item {
    id: root
    property string message
    readonly property Item overlayLayer: ModalPresenter.host || (Window.window ? Window.contentItem : null)

    function show(text: string): void {
        message = text
        shown = true
        hideTimer.restart()
    }
    property bool shown: false

    parent: overlayLayer
    anchors.fill: parent
    z: 30
    visible: shown
    // Taps go through to what lies under it.
    enabled: false

    Rectangle {
        objectName: "snackBarBody"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(root.width - 32, label.implicitWidth + 32)
        height: label.implicitHeight + 24
        radius: 12
        color: ThemeProvider.foreground
        AppText {
            id: label
            objectName: "snackBarText"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, root.width - 64)
            role: TextRole.Content
            tone: TextTone.Inverse
            wrapMode: Text.Wrap
            text: root.message
        }
    }
    Timer { id: hideTimer; interval: 4000; onTriggered: root.shown = false }
}
