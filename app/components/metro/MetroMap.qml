pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A metro line plan of dated, linked items: stations on rows that lead to one finish station, curved lines
// between linked stations, a label and a sublabel under each. It knows nothing of what the items are: they come
// as a list model with the roles "itemId", "date", "label", "sublabel", "color" and "done", the links as pairs
// of item ids. Horizontal, it is as wide as its rows need (put it in a horizontal scroller); vertical, it spreads
// each row over the width its parent gives it.
//
//   MetroMap { items: body.metroItems; links: body.metroLinks; horizontal: true; onTapped: id => open(id) }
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
    readonly property MetroMapModel map: drawing

    // A station was tapped.
    signal tapped(real itemId)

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

            x: centreX - labelWidth / 2
            y: centreY - 9
            width: labelWidth
            height: column.implicitHeight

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
                    AppIcon {
                        anchors.centerIn: parent
                        visible: station.finish
                        name: root.finishIcon
                        size: 12
                        color: "white"
                    }
                }
                AppText {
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
}
