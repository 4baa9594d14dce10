pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A model's language count with a dotted underline; its tooltip (all the names, or why there are none) opens on
// a tap or after 150 ms of hovering and stays 15 s.
Item {
    id: count
    property string text
    property string tooltip

    implicitWidth: label.implicitWidth + 8
    implicitHeight: label.implicitHeight + 6
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.description: tooltip

    AppText {
        id: label
        x: 4
        y: 3
        role: TextRole.Caption
        tone: TextTone.Secondary
        font.pixelSize: 12
        text: count.text
    }
    Row {
        x: 4
        y: label.y + label.height
        spacing: 2
        Repeater {
            model: Math.floor(label.width / 4)
            Rectangle { width: 2; height: 1; color: ThemeProvider.secondaryForeground }
        }
    }
    AppTooltipModel { id: tip; text: count.tooltip }
    AppTooltip { model: tip; anchor: count }
    Timer { id: hoverDelay; interval: 150; onTriggered: tip.showFor(15000) }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onEntered: hoverDelay.restart()
        onExited: { hoverDelay.stop(); tip.hide() }
        onClicked: tip.showFor(15000)
    }
}
