pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The simple menu of a button: a 200-px panel of icon-and-label rows below the `anchor` (above it near the window's
// bottom; right edges aligned, left edges near the left edge), following the anchor while open. A tap on a row
// closes the menu, then runs the row's action; a tap elsewhere only closes it. While open the menu has the
// keyboard: Down, Up and Tab move through the rows, Enter or Space runs one, Escape closes the menu; the focus then
// goes back to where it was.
//
//   ContextMenuOverlay { id: more; anchor: moreButton }
//   AppButton { id: moreButton; icon: "more_vert"; onClicked: more.show([{icon: "delete", label: "Delete",
//                                                                   action: () => remove()}]) }
Item {
    id: menu
    property Item anchor: null
    property Item entry: null
    readonly property bool open: entry !== null

    function show(items: var): void {
        if (entry || !anchor) return
        entry = entryComponent.createObject(ModalPresenter.host || anchor.Window.contentItem, { items: items })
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
            readonly property point offset: ContextMenuPlacement.simpleOffset(link.rect, items.length,
                                                                              link.layerSize.height)
            property alias trapping: trap.active
            anchors.fill: parent
            z: 10
            Keys.onEscapePressed: menu.hide()
            Keys.onDownPressed: trap.moveFocus(true)
            Keys.onUpPressed: trap.moveFocus(false)
            FocusTrap { id: trap; target: overlay; restoresFocus: true }
            OverlayAnchor { id: link; target: menu.anchor; layer: overlay.parent }
            MouseArea {
                anchors.fill: parent
                onClicked: menu.hide()
            }
            Rectangle {
                objectName: "contextMenuPanel"
                visible: link.attached
                x: link.rect.x + overlay.offset.x
                y: link.rect.y + overlay.offset.y
                width: 200
                height: rows.height + 2
                radius: 8
                color: ThemeProvider.surface
                border.width: 1
                border.color: ThemeProvider.secondaryForeground
                Column {
                    id: rows
                    x: 1
                    y: 1
                    width: parent.width - 2
                    Repeater {
                        model: overlay.items
                        Item {
                            id: row
                            objectName: "contextMenuRow"
                            required property var modelData
                            required property int index
                            width: rows.width
                            height: 48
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
                                cornerRadius: 5
                            }
                            Rectangle {
                                visible: row.index > 0
                                width: row.width
                                height: 1
                                color: ThemeProvider.surfaceVariant
                            }
                            Row {
                                x: 8
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                AppIcon {
                                    name: row.modelData.icon || ""
                                    color: row.modelData.color || ThemeProvider.foreground
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                AppText {
                                    role: TextRole.Content
                                    text: row.modelData.label || ""
                                    anchors.verticalCenter: parent.verticalCenter
                                }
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
