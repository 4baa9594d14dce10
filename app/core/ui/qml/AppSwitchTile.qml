pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A switch row. It keeps no value: pass `value` in and apply `changed(newValue)`.
AppToggleRow {
    id: root
    control: Component { AppClaySwitch { value: root.value } }
}
