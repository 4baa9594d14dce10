import QtQuick

// A blurred view of whatever part of `source` lies behind this item. The blur is a downscaled copy drawn back
// smoothly, which the software renderer supports as well; `sigma` sets how coarse the copy is.
// `source` must not contain this item.
Item {
    id: root
    property Item source: null
    property real sigma: 0

    readonly property real factor: Math.max(1, sigma / 2)

    ShaderEffectSource {
        anchors.fill: parent
        visible: root.source !== null && root.sigma > 0
        sourceItem: root.source
        live: true
        smooth: true
        hideSource: false
        sourceRect: root.source ? root.mapToItem(root.source, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
        textureSize: Qt.size(Math.max(1, Math.round(root.width / root.factor)),
                             Math.max(1, Math.round(root.height / root.factor)))
    }
}
