pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The task editor's reminder choice: a dropdown of the nine offsets ("None", "5 minutes before", ...) showing
// the offset in `valueNotifier` (seconds, or null for none). A pick is written only while notifications are
// permitted; otherwise the permission dialog opens.
//
//   ObservableValue { id: reminderOffset }
//   NotificationAtSelector { valueNotifier: reminderOffset }
AppDropdown {
    id: root
    property alias valueNotifier: selector.valueNotifier
    // The selector's logic, for a caller that hands it its notification service.
    readonly property alias controller: selector

    NotificationAtSelectorModel { id: selector }

    items: selector.items.map(item => ({ value: item.value, label: LocaleChanger.localizations.text(item.key) }))
    initialValue: selector.valueNotifier ? selector.valueNotifier.value : null
    onPicked: (value) => selector.choose(value)
}
