import QtQuick
import Vellora

// One settings row: the leading icon box, the title taking the free width and an optional trailing part. The
// whole row is the tap target, with a press highlight clipped to rounded corners.
//
//   SettingsTile {
//       leading: SettingsIcon { icon: "language"; color: "#FF3F7CE0" }
//       title: LocaleChanger.localizations.language
//       tapAction: () => openLanguages()
//   }
Item {
    id: tile
    // An icon box (SettingsIcon or the kit's IconContainer).
    property Component leading: null
    property string title
    property color titleColor: ThemeProvider.textColor
    // Shown at the row's end when set.
    property Component trailing: null
    property var tapAction: null

    implicitHeight: 56
    implicitWidth: 280
    // Reached with Tab when it does something; Space or Enter taps it.
    activeFocusOnTab: typeof tapAction === "function"
    Keys.onSpacePressed: tile.tapAction()
    Keys.onReturnPressed: tile.tapAction()
    Keys.onEnterPressed: tile.tapAction()

    Rectangle {
        anchors.fill: parent
        anchors.margins: 4
        radius: 14
        color: ThemeProvider.surfaceVariant
        opacity: tap.pressed ? 0.7 : (tap.containsMouse ? 0.35 : 0)
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    Rectangle {
        objectName: "focusRing"
        visible: tile.activeFocus
        anchors.fill: parent
        anchors.margins: 2
        radius: 16
        color: "transparent"
        border.width: 2
        border.color: ThemeProvider.foreground
    }
    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, tile.width - 24)
        spacing: 12
        Loader {
            id: leadingSlot
            anchors.verticalCenter: parent.verticalCenter
            active: tile.leading !== null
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
        Loader {
            id: trailingSlot
            anchors.verticalCenter: parent.verticalCenter
            active: tile.trailing !== null
            sourceComponent: tile.trailing
        }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: typeof tile.tapAction === "function" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (typeof tile.tapAction === "function") tile.tapAction()
    }
    Accessible.role: Accessible.Button
    Accessible.name: title
}
