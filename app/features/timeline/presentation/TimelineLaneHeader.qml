pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A lane's header: chevron, colour dot, title and task count; a tap, or Enter or Space once Tab has reached it,
// collapses or opens the lane.
Rectangle {
    id: header
    required property string key
    required property string title
    required property color dotColor
    required property bool hasColor
    required property int count
    required property bool collapsed
    required property real rowY
    signal toggled(string key)

    objectName: "timelineLane-" + key
    y: rowY
    height: 34
    color: Qt.rgba(ThemeProvider.background.r, ThemeProvider.background.g, ThemeProvider.background.b, 0.85)
    z: 1

    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: title
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter && event.key !== Qt.Key_Space) return
        event.accepted = true
        header.toggled(header.key)
    }
    AppFocusRing {
        shown: header.activeFocus
        spread: -2
        cornerRadius: 6
    }

    TapHandler { onTapped: header.toggled(header.key) }
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    Row {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: header.collapsed ? "chevron_right" : "arrow_down"
            size: 18
            color: ThemeProvider.secondaryForeground
        }
        Rectangle {
            visible: header.hasColor
            anchors.verticalCenter: parent.verticalCenter
            width: 9; height: 9; radius: 4.5
            color: header.dotColor
        }
        AppText {
            objectName: "timelineLaneTitle"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, header.width - 120)
            role: TextRole.RowLabel
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            text: header.title
        }
        AppText {
            objectName: "timelineLaneCount"
            anchors.verticalCenter: parent.verticalCenter
            role: TextRole.Caption
            font.pixelSize: 12
            color: ThemeProvider.secondaryForeground
            text: header.count
        }
    }
}
