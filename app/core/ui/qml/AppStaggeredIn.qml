pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The entrance of a list item: after clamp(index, 0, 8) x 90 ms it fades in, rises 14 px and grows from 92 %
// with a slight overshoot. An item whose `key` has entered before in this run of the application appears at once,
// and so does one made while `active` is false (which claims no key). Without content it only drives `frame`, for
// an item that applies the entrance to itself (a delegate):
//   AppStaggeredIn { id: entering; target: tile; key: String(tile.todoId); index: tile.index }
//   opacity: entering.frame.opacity
//   transform: [entering.grow, entering.rise]
Item {
    id: root
    property bool active: true
    property string key
    property int index: 0
    default property alias content: holder.data
    // The item that applies the entrance to itself, about whose centre it grows.
    property Item target: holder

    property real progress: 0
    readonly property var frame: KitRules.staggerFrame(progress)
    // The growth of `frame` about the centre of `target`, and its rise: `transform: [entering.grow, entering.rise]`.
    readonly property Scale grow: Scale {
        origin.x: root.target.width / 2
        origin.y: root.target.height / 2
        xScale: root.frame.scale
        yScale: root.frame.scale
    }
    readonly property Translate rise: Translate { y: root.frame.offsetY }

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
        transform: [root.grow, root.rise]
    }
}
