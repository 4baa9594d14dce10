pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A blurred view of whatever part of `source` lies behind this item. The blur is a copy drawn small, kept as a
// small layer and drawn back at full size with smoothing, which the software renderer supports as well; `sigma`
// sets how small. `source` must not contain this item. The part copied is found again whenever this item, the
// window or the source changes size or place, after the layout has settled.
Item {
    id: root
    property Item source: null
    property real sigma: 0

    readonly property real factor: Math.max(1, sigma / 2)
    // The part of `source` behind this item, in the source's coordinates.
    property rect sourceArea: Qt.rect(0, 0, 0, 0)

    function updateSourceArea(): void {
        sourceArea = source ? mapToItem(source, 0, 0, width, height) : Qt.rect(0, 0, 0, 0)
    }
    function scheduleUpdate(): void { Qt.callLater(updateSourceArea) }
    onXChanged: scheduleUpdate()
    onYChanged: scheduleUpdate()
    onWidthChanged: scheduleUpdate()
    onHeightChanged: scheduleUpdate()
    onSourceChanged: scheduleUpdate()
    Component.onCompleted: scheduleUpdate()
    Connections {
        target: root.Window.window
        function onWidthChanged() { root.scheduleUpdate() }
        function onHeightChanged() { root.scheduleUpdate() }
    }
    Connections {
        target: root.source
        function onXChanged() { root.scheduleUpdate() }
        function onYChanged() { root.scheduleUpdate() }
        function onWidthChanged() { root.scheduleUpdate() }
        function onHeightChanged() { root.scheduleUpdate() }
    }

    clip: true
    Item {
        id: small
        visible: root.source !== null && root.sigma > 0
        width: Math.ceil(root.width / root.factor)
        height: Math.ceil(root.height / root.factor)
        layer.enabled: visible
        layer.smooth: true
        transform: Scale { xScale: root.factor; yScale: root.factor }
        ShaderEffectSource {
            anchors.fill: parent
            sourceItem: root.source
            live: true
            smooth: true
            sourceRect: root.sourceArea
        }
    }
}
