pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A pressable row of a list or settings group: the hover and press highlight, the click cursor, Tab focus with a
// ring, Space and Enter, and a button's accessible role and name. Its children are the row's content, laid over
// the highlight; the whole row takes the taps. A row that does nothing (`interactive` false) shows no highlight,
// keeps the arrow cursor and is skipped by Tab.
//
//   AppListRow {
//       accessibleName: status.name
//       onTapped: openStatus(status)
//       AppText { anchors.verticalCenter: parent.verticalCenter; text: status.name }
//   }
Item {
    id: root
    property bool interactive: true
    property string accessibleName
    // The highlight's inset from the row's edges and its corner radius; the focus ring sits 2 px outside it.
    property real highlightInset: 0
    property real highlightRadius: 0
    readonly property bool pressed: tap.pressed
    readonly property bool hovered: tap.containsMouse
    default property alias content: contentLayer.data
    signal tapped()

    activeFocusOnTab: interactive
    Keys.onSpacePressed: if (root.interactive) root.tapped()
    Keys.onReturnPressed: if (root.interactive) root.tapped()
    Keys.onEnterPressed: if (root.interactive) root.tapped()
    Accessible.role: Accessible.Button
    Accessible.name: accessibleName

    Rectangle {
        objectName: "rowHighlight"
        anchors.fill: parent
        anchors.margins: root.highlightInset
        radius: root.highlightRadius
        color: ThemeProvider.surfaceVariant
        opacity: !root.interactive ? 0 : tap.pressed ? 0.6 : (tap.containsMouse ? 0.3 : 0)
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    Rectangle {
        objectName: "focusRing"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: Math.max(0, root.highlightInset - 2)
        radius: root.highlightRadius > 0 ? root.highlightRadius + 2 : 0
        color: "transparent"
        border.width: 2
        border.color: ThemeProvider.foreground
    }
    Item {
        id: contentLayer
        anchors.fill: parent
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (root.interactive) root.tapped()
    }
}
