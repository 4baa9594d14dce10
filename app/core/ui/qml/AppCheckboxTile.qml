pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A checkbox row. It keeps no value: pass `value` in and apply `changed(newValue)`.
AppToggleRow {
    id: root
    icon: null
    control: Component { AppClayCheckbox { value: root.value } }
}
