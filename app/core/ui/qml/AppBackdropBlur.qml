import QtQuick
import Vellora

// A blurred view of whatever part of `source` lies behind this item. The blur is a copy drawn small, kept as a
// small layer and drawn back at full size with smoothing, which the software renderer supports as well; `sigma`
// sets how small. `source` must not contain this item.
Item {
    id: root
    property Item source: null
    property real sigma: 0

    readonly property real factor: Math.max(1, sigma / 2)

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
            sourceRect: root.source ? root.mapToItem(root.source, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        }
    }
}
