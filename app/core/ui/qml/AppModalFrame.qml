import QtQuick
import Vellora

// One open modal inside AppModalHost: the dimming barrier and the dialog or sheet panel holding the content.
// A tap on the barrier or Escape dismisses it without a result; a sheet also closes when dragged down.
FocusScope {
    id: frame
    property ModalRoute route
    property Component contentComponent
    property var contentProperties: ({})
    readonly property bool isDialog: route && route.form === "dialog"
    property Item content: null

    focus: true
    Component.onCompleted: {
        content = contentComponent.createObject(panelContent, contentProperties)
        if (content && "modalRoute" in content) content.modalRoute = route
        forceActiveFocus()
    }
    Keys.onEscapePressed: route.dismiss()

    Rectangle {
        id: barrier
        anchors.fill: parent
        color: "black"
        opacity: 0
        NumberAnimation on opacity { to: 0.54; duration: 150 }
        MouseArea {
            anchors.fill: parent
            onClicked: frame.route.dismiss()
        }
    }
    Rectangle {
        id: panel
        objectName: "modalPanel"
        RouteScope.route: frame.route
        readonly property real contentHeight: frame.content ? frame.content.implicitHeight : 0
        width: frame.isDialog ? Math.min(frame.route.maxWidth, frame.width - 80) : frame.width
        height: frame.isDialog ? Math.min(frame.route.dialogHeight > 0 ? frame.route.dialogHeight : contentHeight,
                                          frame.height - 48)
                               : Math.min(contentHeight, frame.height * 9 / 16) + ThemeProvider.bottomSheetRadius
        x: (frame.width - width) / 2
        // A sheet's panel reaches one radius below the window, so only its top corners show rounded.
        y: frame.isDialog ? (frame.height - height) / 2
                          : frame.height - height + ThemeProvider.bottomSheetRadius + sheetDrag.offset
        // Let go, a sheet that stays glides back up.
        Behavior on y {
            enabled: !frame.isDialog && !sheetDrag.dragging
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
        radius: frame.isDialog ? ThemeProvider.dialogRadius : ThemeProvider.bottomSheetRadius
        color: ThemeProvider.surface
        clip: true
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
        Item {
            id: panelContent
            width: panel.width
            height: panel.height - (frame.isDialog ? 0 : ThemeProvider.bottomSheetRadius)
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => panelContent.width)
            }
        }
    }
}
