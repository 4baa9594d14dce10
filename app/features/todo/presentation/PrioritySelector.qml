import QtQuick
import Vellora

// The priority dropdown of the task editor: low, medium, high, each drawn as a PriorityTile, bound to a shared
// value holder of the priority's name.
AppDropdown {
    id: selector
    items: ["low", "medium", "high"].map(name => ({ value: name, label: LocaleChanger.localizations[name] }))
    itemDelegate: Component {
        PriorityTile {
            property var entry
            priority: entry ? entry.value : "low"
        }
    }
}
