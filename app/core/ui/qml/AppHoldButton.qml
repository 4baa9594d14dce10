pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A destructive action that runs only after the user keeps pressing until the bar has filled. Releasing early runs
// the bar back; once full it stays full and `completed` is emitted exactly once.
//
//   AppHoldButton { label: "Hold to delete everything"; holdDuration: 10000; onCompleted: store.clearAll() }
Item {
    id: root
    property string label
    property int holdDuration: 10000
    property bool isLoading: false
    signal completed()

    readonly property var style: ThemeProvider.buttons["danger"]
    readonly property real progress: hold.progress

    implicitWidth: 240
    implicitHeight: 48 + 4

    AppHoldButtonModel {
        id: hold
        holdDuration: root.holdDuration
        isLoading: root.isLoading
        onHoldCompleted: root.completed()
    }
    FrameAnimation {
        running: hold.animating
        onTriggered: hold.tick()
    }

    Rectangle {
        width: parent.width
        height: 48
        y: 4
        radius: 18
        color: root.style.shadow
        opacity: hold.pressed ? 0 : 1
        Behavior on opacity { NumberAnimation { duration: 80 } }
    }
    Rectangle {
        id: body
        objectName: "body"
        width: parent.width
        height: 48
        y: hold.pressed ? 4 : 0
        radius: 18
        color: root.style.background
        clip: true
        Behavior on y { NumberAnimation { duration: 80 } }

        // The fill grows from the left edge; clipped to the rounded body by a rounded mask of the same shape.
        Item {
            anchors.fill: parent
            clip: true
            Rectangle {
                width: body.width
                height: body.height
                radius: 18
                color: root.style.shadow
                x: -body.width * (1 - hold.progress)
                visible: hold.progress > 0
            }
        }
        AppText {
            role: TextRole.ButtonLarge
            anchors.centerIn: parent
            visible: !root.isLoading
            text: root.label
            color: root.style.foreground
            elide: Text.ElideRight
            width: Math.min(implicitWidth, body.width - 24)
            horizontalAlignment: Text.AlignHCenter
        }
        AppSpinner {
            anchors.centerIn: parent
            visible: root.isLoading
            size: 17
            color: root.style.foreground
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: root.isLoading ? Qt.ArrowCursor : Qt.PointingHandCursor
        onPressed: hold.pointerDown()
        onReleased: hold.release()
        onCanceled: hold.release()
    }
    Accessible.role: Accessible.Button
    Accessible.name: root.label
}
