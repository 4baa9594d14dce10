pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A metro line plan of dated, linked items: stations on rows that lead to one finish station, curved lines
// between linked stations, a label and a sublabel under each, on a plate that the lines pass under. It knows nothing of what the items are: they come
// as a list model with the roles "itemId", "date", "label", "sublabel", "color" and "done", the links as pairs
// of item ids. Horizontal, it is as wide as its rows need (put it in a horizontal scroller); vertical, it spreads
// each row over the width its parent gives it. The owner tells it which part of it is on screen
// (`visibleArea`): only the stations and line tiles near that part are built. From the keyboard a station takes
// Tab, Enter and Space open it, the arrows go to the nearest station that way (the owner scrolls it into view on
// `revealRequested`) and Escape hands the focus back (`leaveRequested`).
//
//   MetroMap { items: body.metroItems; links: body.metroLinks; horizontal: true; onTapped: id => open(id)
//              visibleArea: Qt.rect(scroller.contentX, 0, scroller.width, height) }
Item {
    id: root

    property alias items: drawing.items
    property alias links: drawing.links
    property bool horizontal: true
    // The finish station's colour.
    property color accentColor: ThemeProvider.colorScheme.primary
    // An AppIcon name, drawn in white inside the finish station.
    property string finishIcon: "flag"
    // Done labels and every sublabel.
    property color mutedColor: ThemeProvider.secondaryForeground
    // Merged into every label's font; empty keeps the kit's.
    property string labelFamily: ""
    // An open station's fill: the page behind the drawing.
    property color backgroundColor: ThemeProvider.scaffoldBackground
    // The part of the map on screen, in its own coordinates; the default (a null rect) builds every station.
    property alias visibleArea: drawing.visibleArea
    readonly property MetroMapModel map: drawing
    // The station that takes the keyboard focus once it is built; 0: none.
    property real focusItemId: 0

    // A station was tapped.
    signal tapped(real itemId)
    // The keyboard went to the station whose centre is at (x, y): the owner scrolls it into view.
    signal revealRequested(real x, real y)
    // Escape on a station.
    signal leaveRequested()

    // Gives the keyboard focus to the station nearest the top left of the visible area.
    function focusFirst(): void {
        const first = drawing.firstInView()
        if (first === 0) return
        focusItemId = 0
        focusItemId = first
    }
    // Moves the keyboard focus from the station `itemId` to the nearest one in the direction (dx, dy).
    function focusNext(itemId: real, dx: int, dy: int): bool {
        const next = drawing.neighbour(itemId, dx, dy)
        if (next === 0) return false
        const centre = drawing.centreOf(next)
        revealRequested(centre.x, centre.y)
        focusItemId = 0
        focusItemId = next
        return true
    }

    implicitWidth: horizontal ? drawing.boxWidth : 0
    implicitHeight: drawing.boxHeight

    MetroMapModel {
        id: drawing
        horizontal: root.horizontal
        availableWidth: root.width
    }

    MetroLinesItem {
        objectName: "metroLines"
        width: drawing.boxWidth
        height: drawing.boxHeight
        map: drawing
    }

    Repeater {
        model: drawing.stations
        Item {
            id: station
            objectName: "metroStation"
            required property real itemId
            required property real centreX
            required property real centreY
            required property real labelWidth
            required property string label
            required property string sublabel
            required property color color
            required property bool done
            required property bool finish
            readonly property color markerColor: finish ? root.accentColor : color
            readonly property bool wanted: root.focusItemId === itemId

            x: centreX - labelWidth / 2
            y: centreY - 9
            width: labelWidth
            height: column.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: label
            activeFocusOnTab: true
            Keys.onReturnPressed: root.tapped(station.itemId)
            Keys.onEnterPressed: root.tapped(station.itemId)
            Keys.onSpacePressed: root.tapped(station.itemId)
            Keys.onEscapePressed: root.leaveRequested()
            Keys.onPressed: event => {
                const steps = event.key === Qt.Key_Left ? [-1, 0] : event.key === Qt.Key_Right ? [1, 0]
                            : event.key === Qt.Key_Up ? [0, -1] : event.key === Qt.Key_Down ? [0, 1] : null
                if (steps === null) return
                event.accepted = root.focusNext(station.itemId, steps[0], steps[1])
            }
            onWantedChanged: if (wanted) forceActiveFocus()
            Component.onCompleted: if (wanted) forceActiveFocus()
            onActiveFocusChanged: if (activeFocus) root.revealRequested(centreX, centreY)

            // A plate in the page's colour behind the label and sublabel: the lines pass under the words, never
            // through them (a station's own lines leave downwards or sideways through its label).
            Rectangle {
                objectName: "metroLabelPlate"
                readonly property real textWidth: Math.max(labelText.paintedWidth, sublabelText.paintedWidth)
                x: (parent.width - width) / 2
                y: labelText.y - 1
                width: Math.min(parent.width, textWidth + 8)
                height: sublabelText.y + sublabelText.height + 2 - y
                radius: 4
                color: root.backgroundColor
            }
            Column {
                id: column
                width: parent.width
                spacing: 4
                Rectangle {
                    objectName: "metroMarker"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: station.finish ? 22 : 18
                    height: width
                    radius: station.finish ? 7 : 9
                    border.width: 4
                    border.color: station.markerColor
                    color: station.done || station.finish ? station.markerColor : root.backgroundColor
                    AppFocusRing {
                        shown: station.activeFocus
                        cornerRadius: parent.radius
                    }
                }
                AppText {
                    id: labelText
                    objectName: "metroLabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeight: 1.2
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    font.family: root.labelFamily !== "" ? root.labelFamily : textStyle.family
                    color: station.done ? root.mutedColor : ThemeProvider.textColor
                    text: station.label
                }
                AppText {
                    id: sublabelText
                    objectName: "metroSublabel"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: root.mutedColor
                    text: station.sublabel
                }
            }
            // The whole column takes the tap, its transparent parts too.
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: root.tapped(station.itemId)
            }
        }
    }
    // The finish station's icon, one for the whole map rather than one in every station.
    AppIcon {
        objectName: "metroFinishIcon"
        visible: drawing.stations.count > 0
        x: drawing.finishCentre.x - size / 2
        // The finish marker is 22 px tall from 9 px above the station's point.
        y: drawing.finishCentre.y - 9 + 11 - size / 2
        name: root.finishIcon
        size: 12
        color: "white"
    }
}
