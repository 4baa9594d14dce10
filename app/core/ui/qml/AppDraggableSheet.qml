pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One open draggable sheet inside AppModalHost (showDraggableSheet): the dimming barrier and a sheet standing at
// the bottom on every layout, at most 640 px wide and centred, on the surface colour with rounded top corners. It
// opens at 0.9 of the window's height and the user drags it between 0.5 and 0.95 (DraggableSheetModel); dragged or
// flung further down, a tap on the barrier or Escape, it closes without a result. The content fills the sheet. A
// content with a `sheetList` (a Flickable inside it) hands that list to the sheet: a drag over it grows the sheet
// before the list scrolls and scrolls it back before the sheet shrinks, the wheel scrolls it.
FocusScope {
    id: frame
    property ModalRoute route
    property Component contentComponent
    property var contentProperties: ({})
    property Item content: null
    // The content's list that the sheet's drag scrolls, if it has one.
    property Flickable list: null
    readonly property alias sheet: sheetModel

    focus: true
    Component.onCompleted: {
        content = contentComponent.createObject(contentArea, contentProperties)
        if (content) {
            if ("modalRoute" in content) content.modalRoute = route
            if ("sheetList" in content) list = content.sheetList
            content.width = Qt.binding(() => contentArea.width)
            content.height = Qt.binding(() => contentArea.height)
        }
        forceActiveFocus()
    }
    Keys.onEscapePressed: route.dismiss()
    // Tab stays inside the modal; once it closes the keyboard goes back to what opened it.
    FocusTrap { target: frame; restoresFocus: true }

    DraggableSheetModel {
        id: sheetModel
        availableHeight: frame.height
        scrollRange: frame.list ? frame.list.contentHeight - frame.list.height : 0
        onDismissRequested: frame.route.dismiss()
        // The list follows the drag and the wheel; a fling it is given carries on as its own (positive: towards its
        // start). Writing contentY stops a running flick, so the list's own positions are not written back.
        onScrollPositionChanged: {
            if (frame.list && Math.abs(frame.list.contentY - frame.list.originY - scrollPosition) > 0.01)
                frame.list.contentY = frame.list.originY + scrollPosition
        }
        onScrollFlung: (velocity) => { if (frame.list) frame.list.flick(0, velocity) }
    }
    Connections {
        target: frame.list
        function onContentYChanged() { sheetModel.scrollPosition = frame.list.contentY - frame.list.originY }
    }

    AppModalBarrier {
        anchors.fill: parent
        route: frame.route
    }
    Item {
        id: panel
        objectName: "draggableSheet"
        RouteScope.route: frame.route
        width: Math.min(640, frame.width)
        height: sheetModel.sheetHeight
        x: (frame.width - width) / 2
        y: frame.height - height + sheetModel.dragOffset
        // Let go, the sheet glides to where it settles.
        Behavior on height {
            enabled: !sheetModel.dragging
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }
        Behavior on y {
            enabled: !sheetModel.dragging
            NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
        }

        // It reaches one radius below the sheet, so only the top corners show rounded.
        Rectangle {
            width: panel.width
            height: panel.height + radius
            radius: ThemeProvider.bottomSheetRadius
            color: ThemeProvider.surface
        }
        // Taps on the sheet never reach the barrier.
        MouseArea { anchors.fill: parent }
        AppRoundedClip {
            anchors.fill: parent
            radius: ThemeProvider.bottomSheetRadius
            topOnly: true
            Item {
                id: contentArea
                anchors.fill: parent
            }
        }
        // A vertical drag anywhere on the sheet, over its controls too (a tap still reaches them). Positions are
        // taken in the window, which does not move with the sheet.
        DragHandler {
            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    const press = centroid.scenePressPosition
                    const overList = frame.list !== null
                                     && frame.list.contains(frame.list.mapFromItem(null, press.x, press.y))
                    if (overList) frame.list.cancelFlick()
                    sheetModel.dragStart(press.y, overList)
                    sheetModel.dragMove(centroid.scenePosition.y)
                } else {
                    sheetModel.dragEnd()
                }
            }
            onCentroidChanged: if (active) sheetModel.dragMove(centroid.scenePosition.y)
            onCanceled: sheetModel.dragCancel()
        }
        WheelHandler {
            target: null
            enabled: frame.list !== null
            onWheel: (event) => sheetModel.scrollBy(-event.angleDelta.y / 2)
        }
    }
}
