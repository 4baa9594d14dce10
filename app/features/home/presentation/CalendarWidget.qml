import QtQuick
import Vellora

// The desktop month calendar: the header (year button, month name, previous, Today, next), the weekday names, a
// divider and the month pager in all remaining height, its rows filling it; day cells show their task chips.
Rectangle {
    id: calendar
    objectName: "calendarWidget"
    required property HomeScreenModel home

    // The year button was tapped: the page opens the month picker.
    signal monthTapped()

    color: ThemeProvider.background

    CalendarHeader {
        id: header
        x: 16
        y: 16
        width: calendar.width - 32
        home: calendar.home
        onMonthTapped: calendar.monthTapped()
        onPreviousClicked: pager.previous()
        onNextClicked: pager.next()
        onTodayClicked: calendar.home.tapToday()
    }
    CalendarWeekdayHeader {
        id: weekdays
        x: 16
        y: header.y + header.height + 8
        width: calendar.width - 32
    }
    Rectangle {
        id: divider
        x: 16
        y: weekdays.y + weekdays.height
        width: calendar.width - 32
        height: 1
        color: ThemeProvider.secondaryForeground
    }
    CalendarPager {
        id: pager
        x: 16
        y: divider.y + divider.height + 4
        width: calendar.width - 32
        height: calendar.height - y - 16
        home: calendar.home
        showsChips: true
    }
}
