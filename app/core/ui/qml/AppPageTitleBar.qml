pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The title bar of a shell page: a centred title over the page's scrolling content that scrolls away with it and
// comes back as soon as the user scrolls up. Only real scrolling counts: the bounce past either end is not a
// scroll up.
//
//   AppPageTitleBar { flickable: list; title: texts.settings }
Rectangle {
    id: bar
    property Flickable flickable: null
    property string title
    // How far the bar has moved up out of view.
    property real offset: 0
    property real lastY: 0

    width: parent ? parent.width : 0
    height: 56
    y: -offset
    color: ThemeProvider.appBarBackground

    Connections {
        target: bar.flickable
        function onContentYChanged() {
            const f = bar.flickable
            const top = f.originY - f.topMargin
            const y = Math.max(0, Math.min(f.contentY - top, f.contentHeight + f.topMargin + f.bottomMargin - f.height))
            const delta = y - bar.lastY
            bar.lastY = y
            bar.offset = Math.max(0, Math.min(bar.height, y <= 0 ? 0 : bar.offset + delta))
        }
    }
    AppText {
        role: TextRole.PageTitle
        tone: TextTone.AppBar
        anchors.centerIn: parent
        text: bar.title
    }
}
