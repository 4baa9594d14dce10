pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One month of the heat map: its localized name, then its days in a Monday-first grid of seven rows and one
// column per week, each day a 26 px square on a 33 px pitch coloured by its number of tasks. `dayTapped` carries
// the tapped day of the month.
Item {
    id: monthColumn
    objectName: "monthColumn"
    property int year
    property int month
    property HeatMap heatMap: null
    // The keyboard's day in this month, 0 for none.
    property int keyDay: 0
    signal dayTapped(int day)
    readonly property var texts: LocaleChanger.localizations

    width: days.weeks * 33
    height: 36 + 7 * 33

    HeatMapMonthModel {
        id: days
        heatMap: monthColumn.heatMap
        year: monthColumn.year
        month: monthColumn.month
        baseColor: ThemeProvider.surfaceVariant
    }

    function monthName(month: int): string {
        const names = [monthColumn.texts.january, monthColumn.texts.february, monthColumn.texts.march,
                       monthColumn.texts.april, monthColumn.texts.may, monthColumn.texts.june, monthColumn.texts.july,
                       monthColumn.texts.august, monthColumn.texts.september, monthColumn.texts.october,
                       monthColumn.texts.november, monthColumn.texts.december]
        return names[month - 1] ?? ""
    }

    AppText {
        width: Math.max(implicitWidth, monthColumn.width)
        height: 36
        role: TextRole.TitleSmall
        text: monthColumn.monthName(monthColumn.month)
    }
    Repeater {
        model: days.days
        delegate: HeatMapDayCell {
            required property int row
            required property int column
            x: column * 33
            y: 36 + row * 33
            year: monthColumn.year
            month: monthColumn.month
            keyed: day === monthColumn.keyDay
            onTapped: monthColumn.dayTapped(day)
        }
    }
}
