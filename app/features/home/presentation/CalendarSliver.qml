import QtQuick
import Vellora

// The mobile month calendar, the top of the page's scroll view: the month header pinned to the top of
// `scrollView`, then the weekday names (16 px in from either side), a divider, the month area and a divider. The
// month area grows or shrinks in 300 ms to the current month's rows of square cells; day cells show one thin bar
// when the day has tasks.
Item {
    id: sliver
    objectName: "calendarSliver"
    required property HomeScreenModel home
    // The scroll view the sliver is the top of; its header stays pinned to that view's top.
    property Flickable scrollView: null

    // The month button was tapped: the page opens the month picker.
    signal monthTapped()

    function next(): void { pager.next() }
    function previous(): void { pager.previous() }

    implicitHeight: header.height + weekdays.height + monthArea.height + 2

    CalendarWeekdayHeader {
        id: weekdays
        y: header.height
        width: sliver.width
        padding: 16
    }
    Rectangle {
        y: weekdays.y + weekdays.height
        width: sliver.width
        height: 1
        color: ThemeProvider.secondaryForeground
    }
    Item {
        id: monthArea
        objectName: "calendarMonthArea"
        y: weekdays.y + weekdays.height + 1
        width: sliver.width
        // (width − 32) / 7 per square row, and the grid's 10 px above and below. A new month's rows animate in
        // 300 ms; a new width (the window resized) applies at once.
        readonly property real fitted: (width - 32) / 7 * sliver.home.currentWeeks + 20
        // The rows the area is sized for; it is set here only, so a change of weeks is seen as one.
        property int weeksShown: 0
        Component.onCompleted: {
            weeksShown = sliver.home.currentWeeks
            height = fitted
        }
        onFittedChanged: {
            if (weeksShown === sliver.home.currentWeeks) {
                grow.stop()
                height = fitted
                return
            }
            weeksShown = sliver.home.currentWeeks
            grow.from = height
            grow.to = fitted
            grow.restart()
        }
        NumberAnimation {
            id: grow
            target: monthArea
            property: "height"
            duration: 300
            easing.type: Easing.Linear
        }
        clip: true
        CalendarPager {
            id: pager
            width: monthArea.width
            // As high as the tallest month, so a page's rows are never squeezed while the area grows.
            height: (width - 32) / 7 * 6 + 20
            home: sliver.home
            squareCells: true
            sidePadding: 16
            verticalPadding: 10
        }
    }
    Rectangle {
        y: monthArea.y + monthArea.height
        width: sliver.width
        height: 1
        color: ThemeProvider.secondaryForeground
    }
    CalendarMobileHeader {
        id: header
        y: sliver.scrollView ? Math.max(0, sliver.scrollView.contentY - sliver.y) : 0
        z: 1
        width: sliver.width
        home: sliver.home
        onMonthTapped: sliver.monthTapped()
        onPreviousClicked: pager.previous()
        onNextClicked: pager.next()
    }
}
