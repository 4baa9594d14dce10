pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The tooltip bubble of a control, drawn in the overlay layer under the control (above it near the window's
// bottom) and following it while shown. `model` decides when it shows.
//
//   AppTooltipModel { id: tip; text: "Close" }
//   AppTooltip { model: tip; anchor: root }
Item {
    id: root
    property AppTooltipModel model
    property Item anchor
    readonly property alias bubble: bubble
    readonly property Item overlayLayer: ModalPresenter.host || (anchor && anchor.Window.window ? anchor.Window.contentItem : null)
    readonly property point bubblePosition: model ? model.position(link.rect, Qt.size(bubble.width, bubble.height),
                                                                   link.layerSize)
                                                  : Qt.point(0, 0)

    parent: overlayLayer
    anchors.fill: parent
    z: 20
    visible: model !== null && model.visible && link.attached
    // The bubble never takes the pointer: it must not end the hover that shows it.
    enabled: false

    OverlayAnchor { id: link; target: root.anchor; layer: root.overlayLayer }

    Rectangle {
        id: bubble
        objectName: "tooltipBubble"
        x: root.bubblePosition.x
        y: root.bubblePosition.y
        width: Math.min(label.implicitWidth, 320) + 16
        height: label.implicitHeight + 8
        radius: 8
        color: ThemeProvider.foreground
        opacity: root.visible ? 0.92 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
        AppText {
            id: label
            role: TextRole.BodySmall
            tone: TextTone.Inverse
            x: 8
            y: 4
            width: Math.min(implicitWidth, 320)
            text: root.model ? root.model.text : ""
            wrapMode: Text.Wrap
        }
    }
}
