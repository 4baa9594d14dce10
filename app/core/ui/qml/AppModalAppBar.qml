import QtQuick
import Vellora

// The pinned header of a scrolling modal: the close button, a centred title and optional actions, on the surface
// colour with a 1-px divider below.
Rectangle {
    id: root
    property string title
    default property alias actions: actionRow.data
    property string closeTooltip
    property string backTooltip

    implicitHeight: 56 + 1
    color: ThemeProvider.surface

    Item {
        width: 72
        height: 56
        AppBackButton {
            anchors.centerIn: parent
            closeTooltip: root.closeTooltip
            backTooltip: root.backTooltip
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: (56 - height) / 2
        width: Math.min(implicitWidth, root.width - 2 * 72)
        text: root.title
        textFormat: Text.PlainText
        color: ThemeProvider.appBarForeground
        font.family: ThemeProvider.fontFamily
        font.pixelSize: ThemeProvider.textStyles.titleLarge.size
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: (56 - height) / 2
        spacing: 8
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: ThemeProvider.surfaceVariant
    }
}
