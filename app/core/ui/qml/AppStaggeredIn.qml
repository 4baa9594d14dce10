pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The entrance of a list item: after clamp(index, 0, 8) x 90 ms it fades in, rises 14 px and grows from 92 %
// with a slight overshoot. An item whose `key` has entered before in this run of the application appears at once,
// and so does one made while `active` is false (which claims no key). Without content it only drives `frame`, for
// an item that applies the entrance to itself.
Item {
    id: root
    property bool active: true
    property string key
    property int index: 0
    default property alias content: holder.data

    property real progress: 0
    readonly property var frame: KitRules.staggerFrame(progress)

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Component.onCompleted: {
        if (!active || !KitRules.claimEntrance(key)) {
            progress = 1
            return
        }
        delay.interval = KitRules.staggerDelayMs(index)
        delay.start()
    }
    Timer {
        id: delay
        onTriggered: entrance.start()
    }
    NumberAnimation {
        id: entrance
        target: root
        property: "progress"
        from: 0
        to: 1
        duration: 420
    }
    Item {
        id: holder
        width: root.width
        height: root.height
        opacity: root.frame.opacity
        transform: [
            Scale {
                origin.x: holder.width / 2
                origin.y: holder.height / 2
                xScale: root.frame.scale
                yScale: root.frame.scale
            },
            Translate { y: root.frame.offsetY }
        ]
    }
}
