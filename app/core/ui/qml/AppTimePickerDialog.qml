pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora

// Hours and minutes on two wheels; it closes its modal route with {hour, minute}, or without a result on cancel.
Item {
    id: root
    property ModalRoute modalRoute
    property string title
    property int hour: 0
    property int minute: 0
    property string okText
    property string cancelText

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 32

    component Wheel: Basic.Tumbler {
        width: 72
        height: 150
        visibleItemCount: 3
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
            Wheel { id: hours; model: 24; currentIndex: root.hour }
            AppText {
                role: TextRole.HeadlineSmall
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
            }
            Wheel { id: minutes; model: 60; currentIndex: root.minute }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            AppButton { text: root.cancelText; type: AppButtonModel.Ghost; onClicked: root.modalRoute.dismiss() }
            AppButton {
                text: root.okText
                type: AppButtonModel.Primary
                onClicked: root.modalRoute.pop({ hour: hours.currentIndex, minute: minutes.currentIndex })
            }
        }
    }
}
