pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Vellora

// The timeline area: the grid and the now line behind everything, the axis strip on top, and below it the lane
// list with its headers and bars. Only what is in view is built (the model picks it). Pans, zooms and the lane
// list's scroll are taken over the whole area, bars included; a bar that takes a drag itself keeps it from panning.
// With the keyboard focus, the arrow keys pan and scroll and Plus and Minus zoom.
Item {
    id: area
    objectName: "timelineArea"
    required property TimelineScreenModel page
    property string emptyText
    // A number, not an int: ids go past 2^31.
    signal taskTapped(real taskId)

    readonly property real axisHeight: 30
    readonly property real dayMs: 86400000
    function xOf(ms: real): real { return (ms - area.page.startMs) / area.dayMs * area.page.pixelsPerDay }

    // The tooltip of the bar the pointer rests on: its title and shown dates.
    property Item hoveredBar: null
    function hoverBar(bar: Item, taskId: real, hovered: bool): void {
        if (hovered) {
            hoveredBar = bar
            tip.text = page.tooltipOf(taskId)
            tip.hoverEnter()
        } else if (hoveredBar === bar) {
            tip.hoverLeave()
            hoveredBar = null
        }
    }
    // The task whose bar last had the keyboard focus. A bar is built anew when its place in the drawing order
    // changes (a keyboard move past another bar): the new one takes the focus back when it fell to the page.
    property real keyTaskId: 0
    function takesFocusBack(taskId: real): bool {
        if (taskId !== keyTaskId) return false
        const focused = Window.activeFocusItem
        for (let item = area; item !== null; item = item.parent)
            if (item === focused) return true
        return focused === null
    }
    AppTooltipModel {
        id: tip
        objectName: "timelineTooltip"
        hoverDelay: 600
    }
    AppTooltip { model: tip; anchor: area.hoveredBar }

    clip: true
    // The keyboard alone pans, scrolls and zooms once Tab has brought the focus here.
    activeFocusOnTab: true
    Keys.onPressed: event => { if (area.page.pressKey(event.key)) event.accepted = true }
    AppFocusRing { shown: area.activeFocus; spread: -2; z: 3 }
    onWidthChanged: page.areaWidth = width
    Component.onCompleted: page.areaWidth = width
    // A drag is given up when the window loses focus.
    readonly property bool windowActive: Window.active
    onWindowActiveChanged: if (!windowActive) page.cancelDrag()

    // Grid: a line per tick, stronger at midnight; the current time in red over them.
    Repeater {
        model: area.page.ticks
        delegate: Rectangle {
            required property real ms
            required property bool midnight
            x: area.xOf(ms)
            width: 1
            height: area.height
            color: ThemeProvider.secondaryForeground
            opacity: midnight ? 0.5 : 0.22
        }
    }
    Rectangle {
        objectName: "timelineNowLine"
        x: area.xOf(area.page.nowMs) - 1
        width: 2
        height: area.height
        color: "#FFFF5252"
    }

    // Pointer input of the whole area: pans sideways, scrolls the lanes, zooms by wheel with Control or Meta
    // and by pinch.
    DragHandler {
        id: panner
        target: null
        enabled: !area.page.dragging
        property real lastX: 0
        property real lastY: 0
        onActiveChanged: { lastX = 0; lastY = 0 }
        onActiveTranslationChanged: {
            area.page.pan(activeTranslation.x - lastX)
            area.page.scrollBy(lastY - activeTranslation.y)
            lastX = activeTranslation.x
            lastY = activeTranslation.y
        }
    }
    PinchHandler {
        target: null
        onActiveChanged: if (active) area.page.pinchStarted()
        onActiveScaleChanged: area.page.pinchUpdated(activeScale, centroid.position.x)
    }
    // Each wheel handler takes the scrolls of its own axis: the upright one those that move upright (slanted ones
    // included), the sideways one those that only move sideways (a tilted wheel, a touchpad's sideways swipe).
    // An active handler is offered the other axis too; the test keeps a scroll from being taken twice.
    function takeWheel(event: WheelEvent, x: real, sideways: bool): void {
        if ((event.angleDelta.y === 0 && event.pixelDelta.y === 0) !== sideways) return
        area.page.wheel(event.pixelDelta.x, event.pixelDelta.y, event.angleDelta.x, event.angleDelta.y, x,
                        (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0)
    }
    WheelHandler {
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => area.takeWheel(event, point.position.x, false)
    }
    WheelHandler {
        target: null
        orientation: Qt.Horizontal
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => area.takeWheel(event, point.position.x, true)
    }
    Shortcut {
        sequence: "Escape"
        enabled: area.page.dragging
        onActivated: area.page.cancelDrag()
    }

    // The axis strip.
    Item {
        id: axis
        objectName: "timelineAxis"
        width: area.width
        height: area.axisHeight
        z: 2
        Repeater {
            model: area.page.ticks
            delegate: AppText {
                required property real ms
                required property string label
                required property bool today
                required property bool bold
                x: area.xOf(ms) + 6
                y: 6
                role: TextRole.Caption
                font.pixelSize: 11
                font.weight: bold ? Font.Bold : Font.Medium
                color: today ? "#FF2FA866" : ThemeProvider.foreground
                opacity: today ? 1 : 0.6
                text: label
            }
        }
    }

    // The lane list, scrolled by the model.
    Item {
        id: lanes
        objectName: "timelineLanes"
        y: area.axisHeight
        width: area.width
        height: area.height - area.axisHeight
        clip: true
        onHeightChanged: area.page.viewportHeight = height
        Component.onCompleted: area.page.viewportHeight = height

        // The thin bars under the delegate bars, and the taps and drags on them (a delegate bar takes its own).
        TimelineBarLayer {
            id: thinBars
            objectName: "timelineBarLayer"
            width: lanes.width
            viewportHeight: lanes.height
            bars: area.page.thinBars
            surfaceColor: ThemeProvider.surface
            holding: thinDrag.active || fingerHold.armed
            // Starts a drag of the thin bar under `position`.
            function beginAt(position: point, touch: bool): bool {
                const taskId = thinBars.taskAt(position.x, position.y)
                if (taskId === 0) return false
                const rect = thinBars.barRect(taskId)
                area.page.beginDrag(taskId, position.x - rect.x, rect.width, touch)
                return true
            }
            // The thin bar the pointer rests on shows the tooltip a delegate bar shows, after the same delay; the
            // anchor stands where that bar is drawn.
            HoverHandler {
                id: thinHover
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                cursorShape: Qt.PointingHandCursor
                property real taskId: 0
                function follow(): void {
                    const next = hovered && !area.page.dragging ? thinBars.taskAt(point.position.x, point.position.y) : 0
                    if (next === taskId) return
                    if (taskId !== 0) area.hoverBar(thinAnchor, taskId, false)
                    taskId = next
                    if (next === 0) return
                    const rect = thinBars.barRect(next)
                    thinAnchor.x = rect.x
                    thinAnchor.y = rect.y
                    thinAnchor.width = rect.width
                    thinAnchor.height = rect.height
                    area.hoverBar(thinAnchor, next, true)
                }
                onHoveredChanged: follow()
                onPointChanged: follow()
            }
            Item {
                id: thinAnchor
                objectName: "timelineThinBarAnchor"
            }
            Connections {
                target: area.page
                function onDragChanged(): void { thinHover.follow() }
            }
            DragHandler {
                id: thinDrag
                target: null
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                yAxis.enabled: false
                property bool started: false
                onActiveChanged: {
                    if (active) started = thinBars.beginAt(centroid.pressPosition, false)
                    else if (started) { started = false; area.page.endDrag() }
                }
                onActiveTranslationChanged: if (active && started) area.page.updateDrag(activeTranslation.x)
                onCanceled: { started = false; area.page.cancelDrag() }
            }
            TapHandler {
                onTapped: eventPoint => {
                    const taskId = thinBars.taskAt(eventPoint.position.x, eventPoint.position.y)
                    if (taskId !== 0) area.taskTapped(taskId)
                }
                onLongPressed: {
                    if (point.device.type !== PointerDevice.TouchScreen) return
                    fingerHold.origin = fingerHold.translation.x
                    fingerHold.armed = thinBars.beginAt(point.pressPosition, true)
                }
            }
            PointHandler {
                id: fingerHold
                acceptedDevices: PointerDevice.TouchScreen
                property bool armed: false
                property real origin: 0
                onTranslationChanged: if (armed) area.page.updateDrag(translation.x - origin)
                onActiveChanged: {
                    if (active || !armed) return
                    armed = false
                    area.page.endDrag()
                }
                onCanceled: {
                    armed = false
                    area.page.cancelDrag()
                }
            }
        }
        Item {
            id: content
            y: -area.page.scrollY
            width: lanes.width
            height: area.page.contentHeight
            // The headers come first in the Tab order; they are drawn above the bars all the same (z).
            Repeater {
                model: area.page.headers
                delegate: TimelineLaneHeader {
                    width: content.width
                    onToggled: key => area.page.toggleLane(key)
                }
            }
            Repeater {
                model: area.page.bars
                delegate: TimelineBar {
                    id: barDelegate
                    page: area.page
                    scaleArea: area
                    onTapped: taskId => area.taskTapped(taskId)
                    onHoverChanged: hovered => area.hoverBar(barDelegate, barDelegate.taskId, hovered)
                    onActiveFocusChanged: if (activeFocus) area.keyTaskId = taskId
                    Component.onCompleted: if (area.takesFocusBack(taskId)) forceActiveFocus()
                }
            }
        }
        AppText {
            objectName: "timelineEmpty"
            anchors.centerIn: parent
            visible: area.page.empty
            role: TextRole.Content
            color: ThemeProvider.secondaryForeground
            text: area.emptyText
        }
    }
}
