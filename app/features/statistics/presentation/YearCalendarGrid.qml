pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A year's months side by side: the weekday labels on the left, moved down past the month names so that their
// rows line up with the day rows, then January to December in a horizontal list that builds its months as they
// scroll into view, faded at its edges. `dayTapped` carries the tapped day of the year.
Item {
    id: grid
    property int year
    property HeatMap heatMap: null
    // The keyboard's month (1 to 12, 0 for none) and day; its month scrolls into view.
    property int keyMonth: 0
    property int keyDay: 0
    signal dayTapped(int month, int day)
    onKeyMonthChanged: if (keyMonth > 0) months.positionViewAtIndex(keyMonth - 1, ListView.Contain)
    Component.onCompleted: if (keyMonth > 0) months.positionViewAtIndex(keyMonth - 1, ListView.Contain)

    // A month's name row and its seven day rows (MonthColumn).
    implicitHeight: 36 + 7 * 33

    WeekDayLabels {
        y: 36
        width: 50
    }
    ListView {
        id: months
        objectName: "yearMonths"
        x: 50
        width: Math.max(0, grid.width - 50)
        height: grid.implicitHeight
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: 12
        delegate: MonthColumn {
            required property int index
            year: grid.year
            month: index + 1
            heatMap: grid.heatMap
            keyDay: grid.keyMonth === index + 1 ? grid.keyDay : 0
            onDayTapped: day => grid.dayTapped(index + 1, day)
        }
    }
    EdgeFades { flickable: months }
}
