pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The dimming behind an open modal: it fades in to 54 % black, a tap on it dismisses `route`, and it keeps the
// wheel from scrolling the page behind (also the wheel that a panel's content, at its end, leaves unused).
//
//   AppModalBarrier { anchors.fill: parent; route: frame.route }
Rectangle {
    id: barrier
    property ModalRoute route

    color: "black"
    opacity: 0
    NumberAnimation on opacity { to: 0.54; duration: 150 }
    MouseArea {
        anchors.fill: parent
        onClicked: barrier.route.dismiss()
        // Nor does the pointer hovering it reach what lies behind (a tooltip of the rail).
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true
    }
}
