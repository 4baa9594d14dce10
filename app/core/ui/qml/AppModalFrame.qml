pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One open modal inside AppModalHost: the dimming barrier and the dialog or sheet panel holding the content.
// A tap on the barrier or Escape dismisses it without a result; a sheet also closes when dragged down. The panel
// is as high as its content up to its limit (a dialog: the window less 48 px, a sheet: 9/16 of the window);
// content that does not fit scrolls, under its pinned AppModalAppBar.
FocusScope {
    id: frame
    property ModalRoute route
    property Component contentComponent
    property var contentProperties: ({})
    property real dialogRadius: ThemeProvider.dialogRadius
    readonly property bool isDialog: route && route.form === "dialog"
    // The most height the panel gives its content; content with an `availableHeight` is told it, so it can fit.
    readonly property real contentLimit: isDialog ? height - 48 : height * 9 / 16
    property Item content: null
    readonly property alias scroller: scroller

    focus: true
    Component.onCompleted: {
        content = contentComponent.createObject(scroller.contentItem, contentProperties)
        if (content) {
            if ("modalRoute" in content) content.modalRoute = route
            content.width = Qt.binding(() => scroller.width)
            content.height = Qt.binding(() => Math.max(content.implicitHeight, scroller.height))
            if ("availableHeight" in content) content.availableHeight = Qt.binding(() => frame.contentLimit)
        }
        forceActiveFocus()
    }
    Keys.onEscapePressed: route.dismiss()
    // Tab stays inside the modal; once it closes the keyboard goes back to what opened it.
    FocusTrap { target: frame; restoresFocus: true }
    // A control that Tab reaches below the panel's fold (a short sheet) scrolls into view, once the focus has
    // settled (a control may move the focus on as it takes it).
    function revealFocus(): void {
        const focused = frame.Window.activeFocusItem
        for (let item = focused; item !== null; item = item.parent) {
            if (item !== scroller.contentItem) continue
            FocusReveal.revealIn(focused, scroller)
            return
        }
    }
    Connections {
        target: frame.Window.window
        // Not while the modal is being taken down: its items give the focus up as they go.
        function onActiveFocusItemChanged() { if (frame && frame.route && frame.route.open) Qt.callLater(frame.revealFocus) }
    }

    AppModalBarrier {
        anchors.fill: parent
        route: frame.route
    }
    Rectangle {
        id: panel
        objectName: "modalPanel"
        RouteScope.route: frame.route
        readonly property real contentHeight: frame.content ? frame.content.implicitHeight : 0
        width: frame.isDialog ? Math.min(frame.route.maxWidth, frame.width - 80) : frame.width
        height: frame.isDialog ? Math.min(frame.route.dialogHeight > 0 ? frame.route.dialogHeight : contentHeight,
                                          frame.contentLimit)
                               : Math.min(contentHeight, frame.contentLimit) + ThemeProvider.bottomSheetRadius
        x: (frame.width - width) / 2
        // A sheet's panel reaches one radius below the window, so only its top corners show rounded.
        y: frame.isDialog ? (frame.height - height) / 2
                          : frame.height - height + ThemeProvider.bottomSheetRadius + sheetDrag.offset
        // Let go, a sheet that stays glides back up.
        Behavior on y {
            enabled: !frame.isDialog && !sheetDrag.dragging
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
        radius: frame.isDialog ? frame.dialogRadius : ThemeProvider.bottomSheetRadius
        color: ThemeProvider.surface
        // Taps on the panel never reach the barrier. Anywhere on a sheet that no control of its content takes, a
        // vertical drag moves it; lists inside keep their own scrolling. Positions are taken in the window, which
        // does not move with the sheet.
        MouseArea {
            anchors.fill: parent
            onPressed: (mouse) => { if (!frame.isDialog) sheetDrag.dragStart(mapToItem(null, mouse.x, mouse.y).y) }
            onPositionChanged: (mouse) => sheetDrag.dragMove(mapToItem(null, mouse.x, mouse.y).y)
            onReleased: sheetDrag.dragEnd()
            onCanceled: sheetDrag.dragCancel()
        }
        BottomSheetDragModel {
            id: sheetDrag
            sheetHeight: panel.height - ThemeProvider.bottomSheetRadius
            onDismissRequested: frame.route.dismiss()
        }
        AppRoundedClip {
            width: panel.width
            height: panel.height
            radius: panel.radius
            Flickable {
                id: scroller
                objectName: "modalScroller"
                width: panel.width
                height: panel.height - (frame.isDialog ? 0 : ThemeProvider.bottomSheetRadius)
                contentWidth: width
                contentHeight: frame.content ? frame.content.height : 0
                // Content that fits does not move; a sheet that fits is dragged by the panel instead.
                interactive: contentHeight > height
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick
                onContentYChanged: frame.route.contentScroll = contentY
            }
        }
    }
}
