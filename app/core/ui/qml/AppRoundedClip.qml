pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Vellora

// Clips its children to a rounded rectangle: `radius` on every corner, or on the top corners only with
// `topOnly`. A plain `clip` cuts to the bounding box, so content reaching into a corner (an app bar, a list row)
// would square it off. The mask needs a shader-capable renderer; the software renderer cuts to the box.
Item {
    id: root
    property real radius: 0
    property bool topOnly: false
    default property alias content: body.data

    Item {
        id: body
        anchors.fill: parent
        clip: true
        layer.enabled: root.radius > 0 && GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: OpacityMask {
            maskSource: Item {
                width: body.width
                height: body.height
                Rectangle {
                    width: parent.width
                    height: parent.height + (root.topOnly ? root.radius : 0)
                    radius: root.radius
                }
            }
        }
    }
}
