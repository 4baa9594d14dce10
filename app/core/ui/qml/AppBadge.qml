pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A coloured pill label; its text is dark on light fills and white on dark ones.
Item {
    id: root
    property string label
    property color color: ThemeProvider.foreground
    // Longer labels are cut with an ellipsis at this width.
    property real maximumWidth: Infinity

    implicitWidth: pill.width
    implicitHeight: pill.height + 2

    Rectangle {
        y: 2
        width: pill.width
        height: pill.height
        radius: height / 2
        color: KitRules.badgeShadowColor(root.color)
    }
    Rectangle {
        id: pill
        width: Math.min(text.implicitWidth + 20, root.maximumWidth)
        height: text.implicitHeight + 12
        radius: height / 2
        color: root.color
        AppText {
            id: text
            role: TextRole.Badge
            anchors.centerIn: parent
            width: Math.min(implicitWidth, pill.width - 20)
            text: root.label
            color: KitRules.badgeTextColor(root.color)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
