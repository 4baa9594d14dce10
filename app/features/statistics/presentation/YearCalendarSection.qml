pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One year of the heat map: its number as a heading above its grid of months. `dayTapped` carries the tapped day.
Item {
    id: section
    objectName: "yearCalendarSection"
    property int year
    property HeatMap heatMap: null
    // The keyboard's month (1 to 12, 0 for none) and day in this year.
    property int keyMonth: 0
    property int keyDay: 0
    signal dayTapped(int year, int month, int day)

    AppText {
        id: heading
        y: 8
        role: TextRole.SectionTitle
        text: String(section.year)
    }
    YearCalendarGrid {
        y: heading.y + heading.height + 12
        width: section.width
        year: section.year
        heatMap: section.heatMap
        keyMonth: section.keyMonth
        keyDay: section.keyDay
        onDayTapped: (month, day) => section.dayTapped(section.year, month, day)
    }
}
