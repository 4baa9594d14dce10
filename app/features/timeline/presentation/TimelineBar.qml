pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One task's bar. A tap opens the task; a mouse drags it at once (the ends are handles), a finger after a long
// press. The handles follow the pointer's kind, not the window's width. While a drag runs the bar shows the
// snapped dates; the model writes them when it ends. Tab reaches the bar: Enter or Space opens the task, and
// Control with Left or Right moves it a drag step earlier or later, as Control with the arrows moves a card on
// the board.
Item {
    id: bar
    required property TimelineScreenModel page
    required property Item scaleArea
    required property string key
    // A number, not an int: ids go past 2^31.
    required property real taskId
    required property string text
    required property real rowY
    required property real startMs
    required property real endMs
    required property color barColor
    required property bool urgent
    required property bool done
    required property bool dragging
    signal tapped(real taskId)
    signal hoverChanged(bool hovered)

    readonly property real leftEdge: (startMs - page.startMs) / 86400000 * page.pixelsPerDay
    objectName: "timelineBar-" + taskId
    x: leftEdge
    y: rowY
    width: Math.max(6, (endMs - startMs) / 86400000 * page.pixelsPerDay)
    height: 28
    opacity: done && !dragging ? 0.5 : 1
    z: dragging ? 1 : 0

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            bar.tapped(bar.taskId)
        } else if ((event.modifiers & Qt.ControlModifier)
                   && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
            event.accepted = true
            bar.page.stepBar(bar.taskId, event.key === Qt.Key_Left ? -1 : 1)
        }
    }
    AppFocusRing {
        shown: bar.activeFocus
        cornerRadius: 8
    }

    // While dragged, a soft shadow 4 px down (black at 20 %, blurred over about 10 px): rings that fade outwards,
    // as the kit's soft shadows are drawn. It fades in and out with the border; its rings exist only while shown.
    Item {
        id: shadow
        objectName: "timelineBarShadow"
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        opacity: bar.dragging ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
        Repeater {
            model: shadow.visible ? 8 : 0
            Rectangle {
                required property int index
                // From 4 px inside the bar's outline to 10 px outside it; eight layers of 2.75 % make 20 %.
                readonly property real grow: 2 * index - 4
                x: -grow
                y: -grow
                width: shadow.width + 2 * grow
                height: shadow.height + 2 * grow
                radius: 8 + Math.max(0, grow)
                color: Qt.rgba(0, 0, 0, 0.0275)
            }
        }
    }
    Rectangle {
        id: body
        anchors.fill: parent
        radius: 8
        // The status colour laid over the surface, so the fill is opaque.
        color: Qt.tint(ThemeProvider.surface, Qt.rgba(bar.barColor.r, bar.barColor.g, bar.barColor.b, bar.dragging ? 0.4 : 0.24))
        border.color: bar.urgent ? TodoPriorityIcon.urgent
                                 : Qt.rgba(bar.barColor.r, bar.barColor.g, bar.barColor.b, bar.dragging ? 1.0 : 0.6)
        border.width: bar.dragging || bar.urgent ? 1.5 : 1
        Behavior on color { ColorAnimation { duration: 120 } }
        Behavior on border.width { NumberAnimation { duration: 120 } }
        Behavior on border.color { ColorAnimation { duration: 120 } }
    }
    AppText {
        id: label
        objectName: "timelineBarText"
        x: Math.max(-bar.leftEdge, 0) + 8
        width: Math.max(0, bar.width - x - 6)
        anchors.verticalCenter: parent.verticalCenter
        role: TextRole.Content
        font.pixelSize: 12
        font.weight: Font.Medium
        font.strikeout: bar.done
        elide: Text.ElideRight
        maximumLineCount: 1
        text: bar.text
        Behavior on x { NumberAnimation { duration: 120 } }
    }

    // Mouse and touchpad: the cursor shows the handles; a drag starts at once.
    HoverHandler {
        id: hover
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        cursorShape: bar.page.resizeCursorAt(point.position.x, bar.width) ? Qt.SizeHorCursor : Qt.PointingHandCursor
    }
    DragHandler {
        id: mouseDrag
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        yAxis.enabled: false
        onActiveChanged: {
            if (active) bar.page.beginDrag(bar.taskId, centroid.pressPosition.x, bar.width, false)
            else bar.page.endDrag()
        }
        onActiveTranslationChanged: if (active) bar.page.updateDrag(activeTranslation.x)
        onCanceled: bar.page.cancelDrag()
    }
    // A finger: a tap opens, a long press starts the drag, which follows the finger until it lifts.
    TapHandler {
        id: tap
        onTapped: bar.tapped(bar.taskId)
        onLongPressed: {
            if (point.device.type !== PointerDevice.TouchScreen) return
            fingerDrag.origin = fingerDrag.translation.x
            fingerDrag.armed = true
            bar.page.beginDrag(bar.taskId, point.pressPosition.x, bar.width, true)
        }
    }
    PointHandler {
        id: fingerDrag
        acceptedDevices: PointerDevice.TouchScreen
        property bool armed: false
        property real origin: 0
        onTranslationChanged: if (armed) bar.page.updateDrag(translation.x - origin)
        onActiveChanged: {
            if (active || !armed) return
            armed = false
            bar.page.endDrag()
        }
        onCanceled: {
            armed = false
            bar.page.cancelDrag()
        }
    }

    // The area shows one tooltip for the bar the pointer rests on, so a screen of bars carries none of its own.
    readonly property bool hovered: hover.hovered && !dragging
    onHoveredChanged: bar.hoverChanged(bar.hovered)
}
