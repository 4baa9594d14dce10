pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A short notice at the bottom of the window, over the page and its modals, for `duration` ms; a new message
// replaces the one shown. With an `actionText` it carries one button (an "Undo"), whose press emits
// `actionClicked` and hides the notice; while the button has the focus or the pointer the notice stays (`held`).
//
//   AppSnackBar { id: snackBar }
//   snackBar.show(texts.aiTranscribeFailed)
Item {
    id: root
    property string message
    // The button's label; empty: no button.
    property string actionText
    property int duration: 4000
    readonly property Item overlayLayer: ModalPresenter.host || (Window.window ? Window.contentItem : null)
    signal actionClicked()
    // The button has the keyboard focus or the pointer: the notice does not time out meanwhile.
    readonly property bool held: shown && (action.activeFocus || action.hovered)
    onHeldChanged: {
        if (held) hideTimer.stop()
        else if (shown) hideTimer.restart()
    }

    function show(text: string): void {
        message = text
        shown = true
        hideTimer.restart()
    }
    // Gives the button the keyboard focus (which holds the notice until the focus moves on).
    function focusAction(): void {
        if (shown && actionText !== "") action.forceActiveFocus(Qt.TabFocusReason)
    }
    function hide(): void {
        shown = false
        hideTimer.stop()
    }
    property bool shown: false
    // The part of the page the notice sits at the bottom of, so that it covers nothing else the user is using (a
    // pane of the page rather than the field beside it); the whole window when none is given.
    property Item area: null
    property rect areaRect: Qt.rect(0, 0, width, height)
    function place(): void {
        areaRect = area && area.visible && area.width > 0 ? area.mapToItem(root, 0, 0, area.width, area.height)
                                                           : Qt.rect(0, 0, width, height)
    }
    onWidthChanged: place()
    onHeightChanged: place()
    onAreaChanged: place()
    onShownChanged: if (shown) place()
    Connections {
        target: root.area
        function onWidthChanged() { root.place() }
        function onHeightChanged() { root.place() }
    }

    parent: overlayLayer
    anchors.fill: parent
    z: 30
    visible: shown
    // Taps go through to what lies under it; only the button takes them.
    enabled: actionText !== ""

    Rectangle {
        objectName: "snackBarBody"
        x: root.areaRect.x + (root.areaRect.width - width) / 2
        y: root.areaRect.y + root.areaRect.height - 24 - height
        readonly property real actionWidth: action.visible ? action.width + 16 : 0
        width: Math.min(root.areaRect.width - 32, label.implicitWidth + 32 + actionWidth)
        height: Math.max(label.implicitHeight + 24, action.visible ? 48 : 0)
        radius: 12
        color: ThemeProvider.foreground
        AppText {
            id: label
            objectName: "snackBarText"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.areaRect.width - 64 - parent.actionWidth)
            role: TextRole.Content
            tone: TextTone.Inverse
            wrapMode: Text.Wrap
            text: root.message
        }
        AppButton {
            id: action
            objectName: "snackBarAction"
            visible: root.actionText !== ""
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.actionText
            type: AppButtonModel.Secondary
            size: AppButtonModel.Small
            onClicked: {
                root.hide()
                root.actionClicked()
            }
        }
    }
    Timer { id: hideTimer; interval: root.duration; onTriggered: root.shown = false }
}
