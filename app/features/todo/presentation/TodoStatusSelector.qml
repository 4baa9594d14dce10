import QtQuick
import Vellora

// The status dropdown of the task editor: the given statuses ({id, name, color}) in list order, each name in its
// status colour at medium weight; a held id that matches none shows "None".
AppDropdown {
    id: selector
    property var statuses: []
    items: [{ value: null, label: LocaleChanger.localizations.none }].concat(
               statuses.map(status => ({ value: status.id, label: status.name, color: status.color })))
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
