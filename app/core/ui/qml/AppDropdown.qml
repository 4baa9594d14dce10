pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The single-choice field. `items` is [{value, label}] in display order (a value may be null for "none");
// `itemDelegate`, when given, draws an entry and receives it as `entry`. The field shows the entry matching the
// shared `valueNotifier`, or `initialValue` without one; a tap opens the list over the field, upward when it
// would pass the window's bottom. While open the list follows the field (a scrolled page, a resized window) and
// keeps that rule; the current choice carries a check mark. A pick writes the shared value, then emits
// `picked(value)`. Escape or a tap outside closes the list without a pick. From the keyboard: Tab reaches the
// field, Enter, Space or Down opens the list at the current choice, Up, Down and Tab move through it, Enter or
// Space picks; the keyboard then goes back to the field. A list opened by a tap takes the keys as well.
//
//   AppDropdown { items: [{value: "low", label: "Low"}, ...]; valueNotifier: priority; onPicked: v => save(v) }
Item {
    id: root
    property var items: []
    property ObservableValue valueNotifier: null
    property var initialValue
    property Component itemDelegate: null
    property Component placeholder: null
    readonly property bool open: entry !== null
    property Item entry: null
    signal picked(var value)

    implicitWidth: 240
    implicitHeight: 48

    AppDropdownModel {
        id: choice
        values: root.items.map(item => item.value === undefined ? null : item.value)
        valueNotifier: root.valueNotifier
        initialValue: root.initialValue
        onPicked: (value) => root.picked(value)
    }

    activeFocusOnTab: true
    Keys.onReturnPressed: root.showFromKeyboard()
    Keys.onEnterPressed: root.showFromKeyboard()
    Keys.onSpacePressed: root.showFromKeyboard()
    Keys.onDownPressed: root.showFromKeyboard()
    // Opened from the keyboard, the list starts with the focus (and its ring) on the current choice; opened by a
    // tap, it shows no ring until an arrow key or Tab is pressed.
    property bool openedByKeyboard: false

    function show(): void {
        if (entry) return
        entry = listComponent.createObject(ModalPresenter.host || root.Window.contentItem)
        entry.forceActiveFocus()
    }
    function showFromKeyboard(): void {
        openedByKeyboard = true
        show()
    }
    function hide(): void {
        if (!entry) return
        // The keyboard goes back to where it was (the field) now, not once the list is gone.
        entry.trapping = false
        entry.destroy()
        entry = null
        openedByKeyboard = false
    }
    // The list goes with its field (a form closed while the list is open).
    Component.onDestruction: hide()

    Component {
        id: entryDelegate
        AppText {
            property var entry
            role: TextRole.Content
            text: entry ? (entry.label || "") : ""
            elide: Text.ElideRight
        }
    }

    Rectangle {
        id: field
        anchors.fill: parent
        radius: 16
        color: ThemeProvider.background
        border.width: 1
        border.color: ThemeProvider.hint
        AppSlot {
            id: shownEntry
            x: 12
            width: parent.width - 24 - arrow.width - 12
            fillWidth: true
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: choice.currentIndex >= 0 ? (root.itemDelegate || entryDelegate) : root.placeholder
            onLoaded: if (choice.currentIndex >= 0) shownEntry.item.entry = Qt.binding(() => root.items[choice.currentIndex])
        }
        AppIcon {
            id: arrow
            name: "arrow_drop_down"
            color: ThemeProvider.foreground
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.show()
        }
        AppFocusRing {
            shown: root.activeFocus
            cornerRadius: field.radius
        }
    }

    Component {
        id: listComponent
        FocusScope {
            id: overlay
            // Offset from the field, width and height, recomputed whenever the field or the layer moves.
            readonly property rect geometry: choice.listGeometry(link.rect, link.layerSize.height)
            property alias trapping: trap.active
            anchors.fill: parent
            z: 10
            // Escape closes the list, not the modal below it.
            Keys.onEscapePressed: root.hide()
            Keys.onUpPressed: overlay.focusCurrent()
            Keys.onDownPressed: overlay.focusCurrent()
            function focusCurrent(): void {
                const row = rows.itemAtIndex(Math.max(0, choice.currentIndex))
                if (row) row.forceActiveFocus()
            }
            FocusTrap { id: trap; target: overlay; restoresFocus: true }
            OverlayAnchor { id: link; target: root; layer: overlay.parent }
            // Taps outside the list close it and do nothing else.
            MouseArea {
                anchors.fill: parent
                onClicked: root.hide()
            }
            Rectangle {
                id: list
                objectName: "dropdownList"
                visible: link.attached
                x: link.rect.x + overlay.geometry.x
                y: link.rect.y + overlay.geometry.y
                width: overlay.geometry.width
                height: overlay.geometry.height
                radius: 16
                color: ThemeProvider.background
                border.width: 1
                border.color: ThemeProvider.secondaryForeground
                clip: true
                ListView {
                    id: rows
                    anchors.fill: parent
                    anchors.margins: 1
                    model: root.items
                    boundsBehavior: Flickable.StopAtBounds
                    focus: true
                    // The rows take the focus themselves; the view's own current row would take it on opening.
                    currentIndex: -1
                    keyNavigationEnabled: false
                    delegate: Item {
                        id: row
                        objectName: "dropdownRow"
                        required property var modelData
                        required property int index
                        readonly property bool current: index === choice.currentIndex
                        width: ListView.view.width
                        height: 45
                        // The keyboard starts on the current choice (the first entry without one).
                        focus: root.openedByKeyboard && index === Math.max(0, choice.currentIndex)
                        activeFocusOnTab: true
                        onActiveFocusChanged: if (activeFocus) rows.positionViewAtIndex(index, ListView.Contain)
                        Keys.onUpPressed: trap.moveFocus(false)
                        Keys.onDownPressed: trap.moveFocus(true)
                        Keys.onReturnPressed: row.pick()
                        Keys.onEnterPressed: row.pick()
                        Keys.onSpacePressed: row.pick()
                        function pick(): void {
                            choice.pick(row.index)
                            root.hide()
                        }
                        AppSlot {
                            id: rowEntry
                            x: 12
                            width: row.width - 24 - (row.current ? currentMark.width + 8 : 0)
                            fillWidth: true
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: root.itemDelegate || entryDelegate
                            onLoaded: rowEntry.item.entry = row.modelData
                        }
                        AppIcon {
                            id: currentMark
                            objectName: "dropdownCurrentMark"
                            visible: row.current
                            name: "check"
                            color: ThemeProvider.foreground
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        AppFocusRing {
                            shown: row.activeFocus
                            spread: -3
                            cornerRadius: 11
                        }
                        Rectangle {
                            visible: row.index > 0
                            width: row.width
                            height: 1
                            color: ThemeProvider.surfaceVariant
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: row.pick()
                        }
                    }
                }
            }
            // The list's shadow (a material elevation of 6): soft rings that fade outwards, a little below it.
            Item {
                anchors.fill: parent
                z: -1
                Repeater {
                    model: 5
                    Rectangle {
                        required property int index
                        visible: list.visible
                        x: list.x - index
                        y: list.y + 3 - index
                        width: list.width + 2 * index
                        height: list.height + 2 * index
                        radius: list.radius + index
                        color: Qt.rgba(0, 0, 0, 0.05)
                    }
                }
            }
        }
    }
}
