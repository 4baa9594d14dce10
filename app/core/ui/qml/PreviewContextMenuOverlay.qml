pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The long-press menu of a task tile: everything behind is blurred and darkened, a copy of the tile stays in place
// and a panel of label-and-icon rows opens 8 px under it. When the panel would end under the on-screen keyboard or
// the window's bottom, copy and panel rise together by the missing height. A tap on a row closes the menu, then
// runs its action (a row may carry a `color`, e.g. red for delete); a tap on the backdrop only closes it. While
// open the menu has the keyboard: Down, Up and Tab move through the rows, Enter or Space runs one, Escape closes
// the menu; the focus then goes back to where it was (the tile).
//
//   PreviewContextMenuOverlay { id: preview; anchor: tile; previewComponent: Component { TodoTile { ... } } }
//   AppCard { id: tile; onLongPressed: preview.show([{label: "Edit", icon: "edit", action: edit}], 8) }
Item {
    id: menu
    property Item anchor: null
    // A fresh copy of the anchor's component; without one a live image of the anchor is shown.
    property Component previewComponent: null
    property Item entry: null
    readonly property bool open: entry !== null
    // The placement of the last show(), including its one-line diagnostics.
    property var placement: null

    function show(items: var, borderRadius: real): void {
        if (entry || !anchor) return
        const layer = ModalPresenter.host || anchor.Window.contentItem
        const at = anchor.mapToItem(layer, 0, 0)
        const keyboard = Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
        placement = ContextMenuPlacement.preview(Qt.rect(at.x, at.y, anchor.width, anchor.height), items.length,
                                                 layer.height, keyboard)
        console.debug(placement.diagnostics)
        entry = entryComponent.createObject(layer, {
            items: items, radius: borderRadius === undefined ? 8 : borderRadius
        })
        entry.forceActiveFocus()
    }
    function hide(): void {
        if (!entry) return
        entry.trapping = false
        entry.destroy()
        entry = null
    }

    Component {
        id: entryComponent
        FocusScope {
            id: overlay
            property var items: []
            property alias trapping: trap.active
            Keys.onEscapePressed: menu.hide()
            Keys.onDownPressed: trap.moveFocus(true)
            Keys.onUpPressed: trap.moveFocus(false)
            FocusTrap { id: trap; target: overlay; restoresFocus: true }
            // The copy and the panel stay with the tile should the window be resized while the menu is open.
            readonly property real anchorX: link.rect.x
            readonly property real anchorY: link.rect.y
            property real radius: 8
            anchors.fill: parent
            z: 10
            OverlayAnchor { id: link; target: menu.anchor; layer: overlay.parent }

            AnimatedBlur {
                objectName: "previewMenuBlur"
                anchors.fill: parent
                source: ModalPresenter.host ? (ModalPresenter.host as AppModalHost).backdrop : null
                sigma: 18
                duration: 300
                MouseArea {
                    anchors.fill: parent
                    onClicked: menu.hide()
                }
            }
            AnimatedJump {
                visible: link.attached
                x: overlay.anchorX
                y: overlay.anchorY
                width: menu.anchor.width
                height: menu.anchor.height
                distance: menu.placement.rise
                duration: 300
                Rectangle {
                    width: menu.anchor.width
                    height: menu.anchor.height
                    radius: overlay.radius
                    color: ThemeProvider.scaffoldBackground
                    clip: true
                    AppSlot {
                        sourceComponent: menu.previewComponent
                        width: parent.width
                        height: parent.height
                        fillWidth: true
                        fillHeight: true
                    }
                    ShaderEffectSource {
                        visible: menu.previewComponent === null
                        anchors.fill: parent
                        sourceItem: menu.previewComponent === null ? menu.anchor : null
                        live: true
                    }
                    MouseArea { anchors.fill: parent }  // the copy takes no input
                }
            }
            AnimatedJump {
                visible: link.attached
                x: overlay.anchorX + menu.placement.panelOffset.x
                y: overlay.anchorY + menu.placement.panelOffset.y
                width: menu.placement.panelWidth
                height: panel.height
                distance: menu.placement.rise
                duration: 300
                AppAnimatedSize {
                    id: panel
                    width: menu.placement.panelWidth
                    duration: 300
                    Rectangle {
                        width: menu.placement.panelWidth
                        height: rows.height
                        radius: 16
                        color: ThemeProvider.surface
                        clip: true
                        Column {
                            id: rows
                            width: parent.width
                            Repeater {
                                model: overlay.items
                                Item {
                                    id: row
                                    objectName: "previewMenuRow"
                                    required property var modelData
                                    required property int index
                                    readonly property color tint: row.modelData.color || ThemeProvider.foreground
                                    width: rows.width
                                    height: label.implicitHeight + 25
                                    activeFocusOnTab: true
                                    Keys.onReturnPressed: row.run()
                                    Keys.onEnterPressed: row.run()
                                    Keys.onSpacePressed: row.run()
                                    function run(): void {
                                        const action = row.modelData.action
                                        menu.hide()
                                        if (typeof action === "function") action()
                                    }
                                    AppFocusRing {
                                        shown: row.activeFocus
                                        spread: -3
                                        cornerRadius: 8
                                    }
                                    AppText {
                                        id: label
                                        role: TextRole.RowLabel
                                        x: 16
                                        width: row.width - 32 - icon.width - 8
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: row.modelData.label || ""
                                        color: row.tint
                                        elide: Text.ElideRight
                                    }
                                    AppIcon {
                                        id: icon
                                        objectName: "previewMenuIcon"
                                        size: 20
                                        anchors.right: parent.right
                                        anchors.rightMargin: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: row.modelData.icon || ""
                                        color: row.tint
                                    }
                                    Rectangle {
                                        visible: row.index < overlay.items.length - 1
                                        anchors.bottom: parent.bottom
                                        width: row.width
                                        height: 1
                                        color: ThemeProvider.secondaryForeground
                                    }
                                    MouseArea {
                                        anchors.fill: parent
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: row.run()
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
