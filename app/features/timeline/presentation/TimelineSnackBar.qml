import QtQuick
import Vellora

// The page's snack bar: "Dates changed" with "Undo" after a stored reschedule, or the error of a failed one (or of
// a failed undo). It goes after a few seconds (not while the pointer or the keyboard focus is on it), when acted
// on or closed, when the page is left, or is replaced by
// the next reschedule.
Rectangle {
    id: bar
    objectName: "timelineSnackBar"
    required property TimelineScreenModel page
    property string undoText
    // The keys that undo too ("Ctrl+Z"), shown beside the button; none when empty.
    property string undoKeys
    property real maxWidth: 400

    visible: page.snackVisible
    width: Math.min(maxWidth, content.implicitWidth + 32)
    height: 48
    radius: 12
    color: ThemeProvider.foreground
    // It does not go while the user is at it: the pointer on it, or the keyboard focus on its buttons.
    readonly property bool held: visible && (hover.hovered || undoButton.activeFocus || closeButton.activeFocus)
    onHeldChanged: page.holdSnack(held)
    HoverHandler { id: hover }

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        spacing: 16
        AppText {
            objectName: "timelineSnackText"
            anchors.verticalCenter: parent.verticalCenter
            role: TextRole.Content
            tone: TextTone.Inverse
            text: bar.page.snackText
            elide: Text.ElideRight
            width: Math.min(implicitWidth, bar.maxWidth - 200)
        }
        AppButton {
            id: undoButton
            objectName: "timelineUndo"
            visible: bar.page.snackCanUndo
            anchors.verticalCenter: parent.verticalCenter
            text: bar.undoText
            type: AppButtonModel.Secondary; size: AppButtonModel.Small
            Accessible.description: bar.undoKeys
            onClicked: bar.page.undo()
        }
        AppText {
            objectName: "timelineUndoKeys"
            visible: undoButton.visible && bar.undoKeys !== ""
            anchors.verticalCenter: parent.verticalCenter
            role: TextRole.Caption
            tone: TextTone.Inverse
            opacity: 0.7
            text: bar.undoKeys
        }
        AppButton {
            id: closeButton
            objectName: "timelineSnackClose"
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"; isSquare: true
            type: AppButtonModel.Secondary; size: AppButtonModel.Small
            onClicked: bar.page.dismissSnack()
        }
    }
}
