pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One year of the heat map: its number as a heading above its grid of months. `dayTapped` carries the tapped day.
Item {
    id: section
    objectName: "yearCalendarSection"
    property int year
    property HeatMap heatMap: null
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
        onDayTapped: (month, day) => section.dayTapped(section.year, month, day)
    }
}
