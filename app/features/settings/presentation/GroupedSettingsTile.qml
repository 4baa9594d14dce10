pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One settings section: its title above a card that holds the rows and dividers edge to edge.
Column {
    id: group
    property string title
    // Undefined: the theme's text colour.
    property var titleColor: undefined
    default property alias children_: rows.data

    spacing: 8

    AppText {
        role: TextRole.SectionTitle
        x: 4
        width: Math.max(0, group.width - 8)
        text: group.title
        elide: Text.ElideRight
        color: group.titleColor === undefined ? ThemeProvider.textColor : group.titleColor
    }
    AppCard {
        width: group.width
        padding: 0
        shadowColor: ThemeProvider.surfaceVariant
        Column {
            id: rows
            width: group.width
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => rows.width)
            }
        }
    }
}
