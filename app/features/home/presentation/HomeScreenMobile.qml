import QtQuick
import Vellora

// The calendar page below the desktop breakpoint: one scroll view holding the calendar (its month header pinned
// at the top), the selected day's task list, and room for the keyboard and the shell's page bar.
Item {
    id: layout
    objectName: "homeScreenMobile"
    readonly property alias model: page

    HomeScreenModel {
        id: page
        fallbackColor: ThemeProvider.secondaryForeground
    }
    HomeRoutes { id: routes; home: page }

    Flickable {
        id: scroll
        objectName: "homeMobileScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height + 1, column.height)
        boundsBehavior: Flickable.DragAndOvershootBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Column {
            id: column
            width: scroll.width
            CalendarSliver {
                id: calendar
                width: parent.width
                home: page
                scrollView: scroll
                onMonthTapped: routes.openMonthPicker()
            }
            HomeDayList {
                width: parent.width
                home: page
                embedded: true
                minimumHeight: scroll.height - calendar.height - column.bottomRoom
                onTodoTapped: todoId => routes.openTodo(todoId)
                onDeleteRequested: todoId => routes.openDelete(todoId)
                onCreateClicked: routes.openCreate()
            }
            Item {
                width: 1
                height: column.bottomRoom
            }
            readonly property real bottomRoom: Qt.inputMethod.keyboardRectangle.height + 70
        }
    }
}
