import QtQuick
import Vellora

// The calendar page at the desktop breakpoint: the month calendar (5 parts of the width) and, beside it, the
// selected day's task list (2 parts) in a scroll view of its own.
Item {
    id: layout
    objectName: "homeScreenDesktop"
    readonly property alias model: page

    HomeScreenModel {
        id: page
        fallbackColor: ThemeProvider.secondaryForeground
    }
    HomeRoutes { id: routes; home: page }

    CalendarWidget {
        id: calendar
        width: Math.round(layout.width * 5 / 7)
        height: layout.height
        home: page
        onMonthTapped: routes.openMonthPicker()
    }
    HomeDayList {
        x: calendar.width
        width: layout.width - calendar.width
        height: layout.height
        home: page
        // The shell's voice button covers the lowest 88 px, 24 px from the right edge and 64 px wide: the cards
        // end 8 px before it, so that it never covers an end time as they scroll beneath it.
        bottomRoom: 88
        rightRoom: 24 + 64 + 8
        onTodoTapped: todoId => routes.openTodo(todoId)
        onDeleteRequested: todoId => routes.openDelete(todoId)
        onCreateClicked: routes.openCreate()
    }
}
