pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One settings row: the leading icon box, the title taking the free width and an optional trailing part. The
// whole row is the tap target, with the kit's row highlight inset in rounded corners.
//
//   SettingsTile {
//       leading: SettingsIcon { icon: "language"; color: "#FF3F7CE0" }
//       title: LocaleChanger.localizations.language
//       onTapped: openLanguages()
//   }
AppListRow {
    id: tile
    // An icon box (SettingsIcon or the kit's IconContainer).
    property Component leading: null
    property string title
    property color titleColor: ThemeProvider.textColor
    // Shown at the row's end when set.
    property Component trailing: null

    implicitHeight: 56
    implicitWidth: 280
    // Pressable, and reached with Tab, when it does something: an `onTapped` handler was given.
    Component.onCompleted: interactive = KitSignals.hasHandler(tile, "tapped")
    highlightInset: 4
    highlightRadius: 14
    accessibleName: title

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, tile.width - 24)
        spacing: 12
        AppSlot {
            id: leadingSlot
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: tile.leading
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, row.width - leadingSlot.width - trailingSlot.width - row.spacing * 2)
            text: tile.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: tile.titleColor
            font.family: ThemeProvider.fontFamily
            font.pixelSize: 15
            font.weight: Font.DemiBold
        }
        AppSlot {
            id: trailingSlot
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: tile.trailing
        }
    }
}
