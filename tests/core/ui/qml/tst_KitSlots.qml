pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Vellora

// The kit's component slots fed from a file under pragma ComponentBehavior: Bound: the components are bound to
// this file, read its ids, and the controls size around them as they did around a Loader.
Item {
    id: scene
    width: 600
    height: 600

    property int markSize: 14
    property Component slotContent: wide

    Component { id: wide; Rectangle { objectName: "wide"; implicitWidth: scene.markSize * 2; implicitHeight: 10 } }
    Component { id: fixed; Rectangle { objectName: "fixed"; width: 30; height: 12 } }

    AppSlot { id: bare; sourceComponent: scene.slotContent }
    AppSlot { id: filled; y: 40; width: 200; fillWidth: true; sourceComponent: wide; properties: ({ color: "red" }) }
    AppButton {
        id: button
        y: 80
        content: Component { Rectangle { objectName: "buttonMark"; implicitWidth: scene.markSize; implicitHeight: 10 } }
        onClicked: {}
    }
    AppTextField {
        id: field
        y: 140
        width: 300
        suffix: Component { Rectangle { objectName: "suffixMark"; implicitWidth: scene.markSize; implicitHeight: 10 } }
        prefixIcon: Component { Rectangle { objectName: "prefixMark"; implicitWidth: scene.markSize; implicitHeight: 10 } }
    }
    AppToggleRow {
        id: toggle
        y: 220
        width: 300
        label: "Bound"
        icon: Component { Rectangle { objectName: "iconMark"; implicitWidth: scene.markSize; implicitHeight: 10 } }
        control: Component { Rectangle { objectName: "controlMark"; implicitWidth: scene.markSize; implicitHeight: 20 } }
    }
    AppDropdown {
        id: dropdown
        y: 300
        width: 200
        height: 48
        items: [{ value: 1, label: "One" }]
        initialValue: 1
        itemDelegate: Component {
            Rectangle {
                objectName: "entryMark"
                property var entry
                implicitWidth: scene.markSize
                implicitHeight: 10
            }
        }
    }

    TestCase {
        name: "KitSlots"
        when: windowShown

        function find(item, name) {
            if (item.objectName === name) return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name)
                if (found) return found
            }
            return null
        }

        function test_controlsShowBoundComponents_data() {
            return [
                { tag: "button content", control: button, name: "buttonMark" },
                { tag: "text field suffix", control: field, name: "suffixMark" },
                { tag: "text field prefix", control: field, name: "prefixMark" },
                { tag: "toggle row icon", control: toggle, name: "iconMark" },
                { tag: "toggle row control", control: toggle, name: "controlMark" },
                { tag: "dropdown entry", control: dropdown, name: "entryMark" },
            ]
        }
        function test_controlsShowBoundComponents(data) {
            const mark = find(data.control, data.name)
            verify(mark !== null, "no " + data.name)
            // The binding to this file's id is live.
            compare(mark.implicitWidth, scene.markSize)
        }

        function test_dropdownEntryGetsTheChosenItem() {
            compare(find(dropdown, "entryMark").entry.label, "One")
        }

        function test_buttonSizesAroundItsContent() {
            compare(button.contentWidth, scene.markSize)
        }

        function test_slotSizesLikeALoader() {
            // Without a width of its own it takes the object's, from its implicit or its set size.
            compare(bare.implicitWidth, 28)
            compare(bare.implicitHeight, 10)
            scene.markSize = 20
            compare(bare.implicitWidth, 40)
            scene.markSize = 14
            // With fillWidth the object takes the slot's width; the height still comes from the object.
            compare(filled.item.width, 200)
            compare(filled.implicitHeight, 10)
            filled.width = 120
            compare(filled.item.width, 120)
            compare(filled.item.color, Qt.color("red"))
        }

        function test_slotReplacesAndDropsItsObject() {
            const first = bare.item
            compare(first.objectName, "wide")
            let loads = 0
            const count = () => ++loads
            bare.loaded.connect(count)
            scene.slotContent = fixed
            compare(loads, 1)
            compare(bare.item.objectName, "fixed")
            compare(bare.implicitWidth, 30)
            verify(first.parent === null, "the old object is still in the scene")
            compare(bare.children.length, 1)
            scene.slotContent = null
            compare(bare.item, null)
            compare(bare.implicitWidth, 0)
            compare(bare.children.length, 0)
            bare.loaded.disconnect(count)
            scene.slotContent = wide
        }
    }
}
