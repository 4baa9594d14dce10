pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Reveals its content downward from the top edge: the box grows from 0 to the content's height while the content,
// aligned to the box's bottom and clipped to it, fades in and slides into place.
Item {
    id: root
    property int duration: 300
    property real progress: 0
    property real contentHeight: holder.childrenRect.height
    default property alias content: holder.data

    implicitHeight: contentHeight * progress
    height: implicitHeight
    clip: true

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: root.duration
        easing.type: Easing.OutQuad
    }
    Item {
        id: holder
        width: root.width
        height: root.contentHeight
        y: root.height - root.contentHeight
        opacity: root.progress
    }
}
