pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A blurred view of whatever part of `source` lies behind this item, made of texture copies rather than a shader,
// so that every renderer draws it; `sigma` sets how far the copies shrink (`sigma / 2` times).
// On a GPU (or software GL) the part is copied at full size, then sampled down to a small texture four times over,
// each copy shifted by half a small pixel, and the copies are drawn back at full size with smoothing and
// averaged. Sampling the full-size copy through its mipmaps averages every pixel it shrinks (drawing the scene
// straight into a small texture picks single pixels and smears colours), and averaging the shifted copies hides
// the grid of the small texture (one copy blown up shows blocks). The software renderer, which has no mipmaps
// and draws copies of copies badly, shrinks the part in one step with smoothing and blows it up again.
// `source` must not contain this item. The part copied is found again whenever this item, the window or the
// source changes size or place, after the layout has settled.
Item {
    id: root
    property Item source: null
    property real sigma: 0

    readonly property real factor: Math.max(1, sigma / 2)
    readonly property bool blurring: source !== null && sigma > 0
    readonly property bool software: GraphicsInfo.api === GraphicsInfo.Software
    // The part of `source` behind this item, in the source's coordinates.
    property rect sourceArea: Qt.rect(0, 0, 0, 0)
    // The size of the small textures.
    readonly property size smallSize: Qt.size(Math.max(1, Math.ceil(width / factor)),
                                              Math.max(1, Math.ceil(height / factor)))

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
    // The full-size copy, hidden by the small copies that read it. It reaches a little past this item on every
    // side, so the shifted copies find what lies just outside rather than nothing.
    readonly property real margin: Math.ceil(factor)
    ShaderEffectSource {
        id: copy
        x: -root.margin
        y: -root.margin
        width: root.width + 2 * root.margin
        height: root.height + 2 * root.margin
        visible: root.blurring && !root.software
        sourceItem: visible ? root.source : null
        sourceRect: Qt.rect(root.sourceArea.x - root.margin, root.sourceArea.y - root.margin,
                            root.sourceArea.width + 2 * root.margin, root.sourceArea.height + 2 * root.margin)
        live: true
        smooth: true
        mipmap: true
    }
    Repeater {
        // Shifts of half a small pixel, towards each corner.
        model: [Qt.point(-0.5, -0.5), Qt.point(0.5, -0.5), Qt.point(-0.5, 0.5), Qt.point(0.5, 0.5)]
        ShaderEffectSource {
            required property point modelData
            required property int index
            anchors.fill: parent
            visible: copy.visible
            sourceItem: visible ? copy : null
            hideSource: true
            // Drawn over the copies before it, the n-th copy at 1/n leaves their average.
            opacity: 1 / (index + 1)
            sourceRect: Qt.rect(root.margin + modelData.x * root.factor, root.margin + modelData.y * root.factor,
                                root.width, root.height)
            textureSize: root.smallSize
            live: true
            smooth: true
        }
    }
    // The software renderer's one small copy.
    Item {
        visible: root.blurring && root.software
        width: root.smallSize.width
        height: root.smallSize.height
        layer.enabled: visible
        layer.smooth: true
        transform: Scale { xScale: root.factor; yScale: root.factor }
        ShaderEffectSource {
            anchors.fill: parent
            sourceItem: parent.visible ? root.source : null
            sourceRect: root.sourceArea
            live: true
            smooth: true
        }
    }
}
