pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The frame of a scrolling settings page: a vertical Flickable over one column, 16 px in from each side, that starts
// under the page's title bar. The page's items go into `column`:
//   SettingsScrollView { id: flick; anchors.fill: parent; topInset: titleBar.height; AppText { width: flick.column.width } }
Flickable {
    id: flick
    // The height of what covers the top of the page (its title bar); the column starts below it.
    property real topInset: 0
    // Room below the last item.
    property real bottomInset: 0
    property real spacing: 0
    // The scroll height at least: by default one pixel more than the page, so a short page still gives under the
    // finger.
    property real minimumContentHeight: height + 1
    readonly property alias column: column
    default property alias items: column.data

    contentWidth: width
    contentHeight: Math.max(column.height, minimumContentHeight)
    boundsBehavior: Flickable.DragAndOvershootBounds
    flickableDirection: Flickable.VerticalFlick

    Column {
        id: column
        x: 16
        width: Math.max(0, flick.width - 32)
        topPadding: flick.topInset
        bottomPadding: flick.bottomInset
        spacing: flick.spacing
    }
}
