pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// One month page: its cells (a MonthCellsModel, built once per page and update) in rows of seven, Monday first.
// The rows fill the grid's height, or with `squareCells` the cells are square and the grid is as high as its rows.
// A day cell shows the day's task chips (`showsChips`, desktop) or one thin bar when the day has tasks (mobile);
// an empty cell is hatched and takes no taps. Tab brings the keyboard to the grid, onto the home page's key day:
// the arrow keys ask to move it by a day or a week (`keyMoved`), Enter or Space selects it as a tap does.
Item {
    id: grid
    objectName: "calendarGrid"
    required property MonthCellsModel cells
    signal keyMoved(int days)

    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) cells.home.focusMonth()
    Keys.onPressed: event => {
        const days = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                   : event.key === Qt.Key_Up ? -7 : event.key === Qt.Key_Down ? 7 : 0
        if (days !== 0 && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))) {
            event.accepted = true
            grid.keyMoved(days)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            event.accepted = true
            grid.cells.home.openKeyDay()
        }
    }
    property bool squareCells: false
    property bool showsChips: false
    // The fill of a day cell that is not selected.
    property color cellColor: ThemeProvider.surface

    readonly property real cellWidth: width / 7
    readonly property real cellHeight: squareCells ? cellWidth : height / Math.max(1, cells.weeks)

    implicitHeight: cellHeight * cells.weeks

    Repeater {
        model: grid.cells
        Item {
            id: slot
            required property int index
            required property int day
            required property bool isSelected
            required property bool isToday
            required property bool hasTodos
            required property list<string> chipTitles
            required property var chipColors
            required property var chipTextColors
            required property string moreText
            x: (index % 7) * grid.cellWidth
            y: Math.floor(index / 7) * grid.cellHeight
            width: grid.cellWidth
            height: grid.cellHeight

            // Only empty cells make their hatching.
            AppSlot {
                anchors.fill: parent
                fillWidth: true
                fillHeight: true
                sourceComponent: slot.day === 0 ? emptyCell : null
                Component {
                    id: emptyCell
                    EmptyDayCell {}
                }
            }
            DayCell {
                anchors.fill: parent
                visible: slot.day > 0
                day: slot.day
                isSelected: slot.isSelected
                isToday: slot.isToday
                backgroundColor: grid.cellColor
                onTapped: grid.cells.select(slot.index)
                // Only the content the cell shows is made: chips on the desktop, the bar on mobile, nothing
                // for a day without tasks.
                AppSlot {
                    width: parent ? parent.width : 0
                    fillWidth: true
                    sourceComponent: !slot.hasTodos ? null : grid.showsChips ? chips : bar
                    Component {
                        id: chips
                        DayTodoChips {
                            titles: slot.chipTitles
                            colors: slot.chipColors
                            textColors: slot.chipTextColors
                            moreText: slot.moreText
                        }
                    }
                    Component {
                        id: bar
                        LinearMultiColorProgress {
                            objectName: "dayTodoBar"
                            colors: [ThemeProvider.secondaryForeground]
                            barHeight: 5
                        }
                    }
                }
            }
            AppFocusRing {
                shown: grid.activeFocus && slot.index === grid.cells.keyRow
                spread: 0
                cornerRadius: 10
            }
        }
    }
}
