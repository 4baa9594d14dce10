pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// An icon in a rounded coloured box, as settings rows lead with.
Rectangle {
    id: root
    property string icon
    property color iconColor: "#FFFFFFFF"

    implicitWidth: 24 + 8
    implicitHeight: 24 + 8
    radius: 10
    AppIcon {
        anchors.centerIn: parent
        name: root.icon
        size: 24
        color: root.iconColor
    }
}
