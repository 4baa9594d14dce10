pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The status dropdown of the task editor: the given statuses in list order, each name in its status colour at
// medium weight; a held id that matches none shows "None".
AppDropdown {
    id: selector
    property ActiveStatuses statuses: null
    items: {
        const entries = [{ value: null, label: LocaleChanger.localizations.none }]
        // Reading the count follows every change of the list, a rename too.
        for (let row = 0; statuses && row < statuses.count; ++row) {
            const status = statuses.get(row)
            entries.push({ value: status.statusId, label: status.name, color: status.color })
        }
        return entries
    }
    // A held id that is none of the offered statuses (a status of another project, one not loaded yet) reads as no
    // status.
    placeholder: Component {
        AppText {
            role: TextRole.RowLabel
            text: LocaleChanger.localizations.none
            color: ThemeProvider.foreground
            elide: Text.ElideRight
        }
    }
    itemDelegate: Component {
        AppText {
            property var entry
            role: TextRole.RowLabel
            text: entry ? entry.label : ""
            color: entry && entry.color !== undefined ? entry.color : ThemeProvider.foreground
            elide: Text.ElideRight
        }
    }
}
