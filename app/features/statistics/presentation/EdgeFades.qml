import QtQuick
import Vellora

// Fades a horizontal list out at its left and right edges into the page's background, each fade showing only
// while there is more of the list beyond that edge. Place it over the list, as its sibling.
Item {
    id: root
    required property Flickable flickable
    property color fadeColor: ThemeProvider.scaffoldBackground
    readonly property color clearColor: Qt.rgba(fadeColor.r, fadeColor.g, fadeColor.b, 0)
    // How far each fade reaches into the list.
    readonly property real fadeWidth: 24

    x: flickable.x
    y: flickable.y
    width: flickable.width
    height: flickable.height

    Rectangle {
        visible: root.flickable.contentX > 0.5
        width: root.fadeWidth
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.fadeColor }
            GradientStop { position: 1; color: root.clearColor }
        }
    }
    Rectangle {
        visible: root.flickable.contentX + root.flickable.width < root.flickable.contentWidth - 0.5
        x: root.width - width
        width: root.fadeWidth
        height: root.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: root.clearColor }
            GradientStop { position: 1; color: root.fadeColor }
        }
    }
}
