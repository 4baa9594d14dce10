pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A centred alert over a dimmed window: a title, a message and a row of actions (its children, side by side). A
// tap outside it closes nothing; Escape emits `escapePressed`. It is the content of a modal route presented as
// an alert (the overlay layer puts it above every page and modal) and closes through that route:
//
//   Navigator.showModal("/todos/7/delete")
Item {
    id: root
    property string title
    property string message
    signal escapePressed()
    default property alias actions: actionRow.data
    // The action that has the keyboard when the alert opens (Enter presses it); none: the alert itself.
    property Item initialFocus: null
    // The width of each action, for actions that share the row evenly.
    readonly property real actionWidth: (actionRow.width - actionRow.spacing * (actionRow.children.length - 1))
                                        / Math.max(1, actionRow.children.length)

    anchors.fill: parent
    z: 1001
    focus: true
    Component.onCompleted: {
        if (initialFocus) initialFocus.forceActiveFocus()
        else forceActiveFocus()
    }
    Keys.onEscapePressed: root.escapePressed()

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.54
        // Takes every tap outside the alert and closes nothing.
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        objectName: "alertCard"
        width: Math.min(340, root.width - 48)
        height: content.implicitHeight + 48
        anchors.centerIn: parent
        radius: ThemeProvider.dialogRadius
        color: ThemeProvider.surface
        MouseArea { anchors.fill: parent }

        Column {
            id: content
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 16
            AppText {
                objectName: "alertTitle"
                role: TextRole.AlertTitle
                width: parent.width
                text: root.title
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            AppText {
                objectName: "alertMessage"
                role: TextRole.Content
                width: parent.width
                text: root.message
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                opacity: 0.8
            }
            Row {
                id: actionRow
                width: parent.width
                spacing: 12
            }
        }
    }
}
