pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Moves its content up by `distance`, easing out over `duration`.
Item {
    id: root
    property real distance: 0
    property int duration: 300
    property real current: 0
    default property alias content: holder.data

    NumberAnimation on current {
        from: 0
        to: root.distance
        duration: root.duration
        easing.type: Easing.OutQuad
    }
    Item {
        id: holder
        y: -root.current
        width: root.width
        height: root.height
    }
}
