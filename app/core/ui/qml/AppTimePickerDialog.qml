pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora

// Hours and minutes on two wheels; it closes its modal route with {hour, minute}, or without a result on cancel.
// A wheel turns by a drag, by the mouse wheel (one entry per notch) and, with the keyboard on it, by Up and Down;
// both wrap around. It opens with the keyboard on the hour: Left and Right go between the wheels, Enter or Space
// confirms, Tab goes on to the buttons.
Item {
    id: root
    objectName: "timePickerDialog"
    property ModalRoute modalRoute
    property string title
    property int hour: 0
    property int minute: 0
    property string okText
    property string cancelText

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 32
    Component.onCompleted: hours.forceActiveFocus()
    function confirm(): void {
        if (modalRoute) modalRoute.pop({ hour: hours.currentIndex, minute: minutes.currentIndex })
    }

    component Wheel: Basic.Tumbler {
        id: wheel
        width: 72
        height: 150
        visibleItemCount: 3
        // Focused by Tab only, so a drag draws no ring.
        focusPolicy: Qt.TabFocus
        Keys.onUpPressed: wheel.turn(-1)
        Keys.onDownPressed: wheel.turn(1)
        Keys.onReturnPressed: root.confirm()
        Keys.onEnterPressed: root.confirm()
        Keys.onSpacePressed: root.confirm()
        function turn(steps: int): void {
            if (steps !== 0 && count > 0) currentIndex = ((currentIndex + steps) % count + count) % count
        }
        WheelStepCounter { id: notches }
        WheelHandler {
            target: null
            onWheel: (event) => wheel.turn(notches.add(event.angleDelta.y))
        }
        AppFocusRing {
            shown: wheel.activeFocus
            spread: 0
            cornerRadius: 12
        }
        delegate: Component {
            AppText {
                required property int modelData
                required property int index
                role: TextRole.PickerNumber
                text: String(modelData).padStart(2, "0")
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                opacity: 1.0 - Math.abs(Basic.Tumbler.displacement) / 2
            }
        }
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12
        AppText {
            role: TextRole.DialogTitle
            text: root.title
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Wheel {
                id: hours
                objectName: "hourWheel"
                model: 24
                currentIndex: root.hour
                Keys.onRightPressed: minutes.forceActiveFocus()
            }
            AppText {
                role: TextRole.HeadlineSmall
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
            }
            Wheel {
                id: minutes
                objectName: "minuteWheel"
                model: 60
                currentIndex: root.minute
                Keys.onLeftPressed: hours.forceActiveFocus()
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton { objectName: "timePickerCancel"; text: root.cancelText; type: AppButtonModel.Ghost; onClicked: root.modalRoute.dismiss() }
            AppButton {
                objectName: "timePickerOk"
                text: root.okText
                type: AppButtonModel.Primary
                onClicked: root.confirm()
            }
        }
    }
}
