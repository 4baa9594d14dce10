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
        // The shell's voice button covers the lowest 88 px.
        bottomRoom: 88
        onTodoTapped: todoId => routes.openTodo(todoId)
        onDeleteRequested: todoId => routes.openDelete(todoId)
        onCreateClicked: routes.openCreate()
    }
}
