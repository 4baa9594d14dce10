pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The title bar of a shell page: a centred title over the page's scrolling content that scrolls away with it and
// comes back as soon as the user scrolls up. Only real scrolling counts: the bounce past either end is not a
// scroll up. When a scroll stops with the bar partly shown, the bar snaps the rest of the way: back into view
// after a scroll up, out of view after a scroll down.
//
//   AppPageTitleBar { flickable: list; title: texts.settings }
Rectangle {
    id: bar
    objectName: "pageTitleBar"
    property Flickable flickable: null
    property string title
    // How far the bar has moved up out of view.
    property real offset: 0
    property real lastY: 0
    // The way the content last moved: 1 scrolled down (towards its end), -1 up, 0 not yet.
    property int lastDirection: 0

    width: parent ? parent.width : 0
    height: 56
    y: -offset
    color: ThemeProvider.appBarBackground

    function snap(): void {
        if (offset <= 0 || offset >= height) return
        // Hidden, the bar never leaves more room above the content than the content has moved.
        snapping.to = lastDirection < 0 ? 0 : Math.min(height, lastY)
        snapping.restart()
    }
    NumberAnimation {
        id: snapping
        target: bar
        property: "offset"
        duration: 200
        easing.type: Easing.OutCubic
    }

    Connections {
        target: bar.flickable
        function onContentYChanged() {
            const f = bar.flickable
            const top = f.originY - f.topMargin
            const y = Math.max(0, Math.min(f.contentY - top, f.contentHeight + f.topMargin + f.bottomMargin - f.height))
            const delta = y - bar.lastY
            bar.lastY = y
            if (delta !== 0) bar.lastDirection = delta > 0 ? 1 : -1
            if (snapping.running && delta === 0) return
            snapping.stop()
            bar.offset = Math.max(0, Math.min(bar.height, y <= 0 ? 0 : bar.offset + delta))
        }
        function onMovementEnded() { bar.snap() }
    }
    AppText {
        role: TextRole.PageTitle
        tone: TextTone.AppBar
        anchors.centerIn: parent
        text: bar.title
    }
}
