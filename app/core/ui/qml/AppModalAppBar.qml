pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The pinned header of a scrolling modal: the close button, a centred title and optional actions, on the surface
// colour with a 1-px divider below. While the modal's content scrolls it stays at the top, above the content.
Rectangle {
    id: root
    property string title
    default property alias actions: actionRow.data
    property alias closeTooltip: backButton.closeTooltip
    property alias backTooltip: backButton.backTooltip
    // The route whose scrolling the bar follows: the nearest one, found when the bar is created.
    property KitRoute route: null
    // Without the close button: the modal closes only through its own actions, a tap outside or Escape.
    property bool closable: true

    Component.onCompleted: if (route === null) route = RouteScope.nearest(root)

    implicitHeight: 56 + 1
    color: ThemeProvider.surface
    z: 1
    transform: Translate { y: root.route ? Math.max(0, root.route.contentScroll - root.y) : 0 }

    Item {
        width: 72
        height: 56
        AppBackButton {
            id: backButton
            visible: root.closable
            anchors.centerIn: parent
        }
    }
    AppText {
        role: TextRole.TitleLarge
        tone: TextTone.AppBar
        anchors.horizontalCenter: parent.horizontalCenter
        y: (56 - height) / 2
        width: Math.min(implicitWidth, root.width - 2 * 72)
        text: root.title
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
