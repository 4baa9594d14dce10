pragma ComponentBehavior: Bound
import QtQuick

// Shows one object made from `sourceComponent`, where a control takes a component for a part of itself (an icon,
// a suffix, a drawn control). It sizes like a Loader: without `fillWidth` it is as wide as the object, with it the
// object gets the slot's width (and so for the height). Unlike Qt 6.4's Loader it also shows components declared
// in a file under `pragma ComponentBehavior: Bound`: it creates the object in the component's own context.
//
//   AppSlot { id: suffixSlot; sourceComponent: root.suffix; anchors.verticalCenter: parent.verticalCenter }
Item {
    id: slot
    property Component sourceComponent: null
    // Initial properties of the object, read whenever it is created.
    property var properties: ({})
    property bool fillWidth: false
    property bool fillHeight: false
    // The object shown; null while there is no component.
    readonly property Item item: made.item
    // The object was created (it is in `item`).
    signal loaded()

    implicitWidth: item ? (fillWidth ? item.implicitWidth : item.width) : 0
    implicitHeight: item ? (fillHeight ? item.implicitHeight : item.height) : 0

    QtObject {
        id: made
        property Item item: null
        property bool completed: false
    }

    function rebuild() {
        const old = made.item
        made.item = null
        if (old) {
            // Out of the scene now; the object itself goes at the end of the event.
            old.parent = null
            old.destroy()
        }
        if (!slot.sourceComponent) return
        const created = slot.sourceComponent.createObject(slot, slot.properties)
        if (!created) return
        if (slot.fillWidth) created.width = Qt.binding(() => slot.width)
        if (slot.fillHeight) created.height = Qt.binding(() => slot.height)
        made.item = created
        slot.loaded()
    }
    onSourceComponentChanged: if (made.completed) rebuild()
    Component.onCompleted: {
        made.completed = true
        rebuild()
    }
}
