import QtQuick
import Vellora

// A cell before the 1st or after the last day of a month: no fill, the day cell's size and corners, hatched in
// the secondary foreground at 35 %. It takes no taps.
Item {
    objectName: "emptyDayCell"
    HatchPattern {
        anchors.fill: parent
        anchors.margins: 2
        radius: 8
        color: Qt.rgba(ThemeProvider.secondaryForeground.r, ThemeProvider.secondaryForeground.g,
                       ThemeProvider.secondaryForeground.b, 0.35)
    }
}
