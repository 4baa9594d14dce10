pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The priority dropdown of the task editor: low, medium, high, each drawn as a PriorityTile, bound to a shared
// value holder of the priority (a TodoPriorityLevel).
AppDropdown {
    id: selector
    items: [TodoPriorityLevel.Low, TodoPriorityLevel.Medium, TodoPriorityLevel.High].map(
               priority => ({ value: priority, label: LocaleChanger.localizations[TodoPriorityIcon.name(priority)] }))
    itemDelegate: Component {
        PriorityTile {
            property var entry
            priority: entry ? entry.value : TodoPriorityLevel.Low
        }
    }
}
