pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A number bubble over the top-right corner of its child, drawn outside the child's bounds; nothing for counts
// below 1.
Item {
    id: root
    property int count: 0
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    Item {
        visible: KitRules.countBadgeVisible(root.count)
        x: root.width + 7 - bubble.width
        y: -7
        width: bubble.width
        height: bubble.height + 2
        Rectangle {
            y: 2
            width: bubble.width
            height: bubble.height
            radius: height / 2
            color: ThemeProvider.secondaryForeground
        }
        Rectangle {
            id: bubble
            width: Math.max(20, number.implicitWidth + 12)
            height: 20
            radius: height / 2
            color: ThemeProvider.foreground
            AppText {
                id: number
                role: TextRole.CountBadge
                tone: TextTone.Inverse
                anchors.centerIn: parent
                text: String(root.count)
            }
        }
    }
}
