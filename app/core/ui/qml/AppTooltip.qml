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
    // The bubble, made the first time the tooltip shows and kept from then on; null before. Most controls
    // never show theirs, and a bubble follows its control's every move, so a window full of controls would
    // pay for bubbles nobody sees.
    readonly property Item bubble: made.bubble
    readonly property Item overlayLayer: ModalPresenter.host || (anchor && anchor.Window.window ? anchor.Window.contentItem : null)
    readonly property bool wanted: model !== null && model.visible

    parent: overlayLayer
    anchors.fill: parent
    z: 20
    visible: wanted && made.bubble !== null
    // The bubble never takes the pointer: it must not end the hover that shows it.
    enabled: false

    onWantedChanged: if (wanted && made.bubble === null) made.bubble = bubbleComponent.createObject(root) as Item

    QtObject {
        id: made
        property Item bubble: null
    }
    Component {
        id: bubbleComponent
        Rectangle {
            id: bubble
            readonly property point position: root.model ? root.model.position(link.rect, Qt.size(width, height),
                                                                               link.layerSize)
                                                         : Qt.point(0, 0)
            objectName: "tooltipBubble"
            // Not drawn while its control is gone, hidden or in another window.
            visible: link.attached
            x: position.x
            y: position.y
            width: Math.min(label.implicitWidth, 320) + 16
            height: label.implicitHeight + 8
            radius: 8
            color: ThemeProvider.foreground
            // Made while the tooltip is still hidden, so that its first showing fades in as every later one does.
            opacity: root.visible ? 0.92 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
            OverlayAnchor { id: link; target: root.anchor; layer: root.overlayLayer }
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
}
