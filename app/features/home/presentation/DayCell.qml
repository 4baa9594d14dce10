import QtQuick
import Vellora

// One day of a month page: the day number centred above its `content`, both spread evenly over the cell. The
// selected day is filled with the foreground (its number in the background colour), today has a 1 px border
// unless it is selected too; the selected day and today are bold. A tap anywhere on the cell emits `tapped`.
Item {
    id: cell
    objectName: "dayCell"
    property int day
    property bool isSelected: false
    property bool isToday: false
    // The fill when not selected.
    property color backgroundColor: ThemeProvider.surface
    // What stands below the number (chips or a bar); nothing by default.
    default property alias content: contentSlot.data

    signal tapped()

    Accessible.role: Accessible.Button
    Accessible.name: String(day)

    Rectangle {
        id: fill
        objectName: "dayCellFill"
        anchors.fill: parent
        anchors.margins: 2
        radius: 8
        color: cell.isSelected ? ThemeProvider.foreground : cell.backgroundColor
        border.width: cell.isToday && !cell.isSelected ? 1 : 0
        border.color: ThemeProvider.foreground
        // The tap's ripple: the pressed cell darkens a little.
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: ThemeProvider.foreground
            opacity: tapArea.pressed ? 0.12 : 0
            Behavior on opacity { NumberAnimation { duration: 120 } }
        }
    }
    readonly property real gap: Math.max(0, (fill.height - number.height - contentSlot.childrenRect.height) / 3)
    AppText {
        id: number
        objectName: "dayCellNumber"
        x: fill.x
        y: fill.y + (contentSlot.childrenRect.height > 0 ? cell.gap : (fill.height - height) / 2)
        width: fill.width
        horizontalAlignment: Text.AlignHCenter
        role: TextRole.BodyMedium
        font.weight: cell.isSelected || cell.isToday ? Font.Bold : Font.Normal
        color: cell.isSelected ? ThemeProvider.background : ThemeProvider.foreground
        text: String(cell.day)
    }
    Item {
        id: contentSlot
        x: fill.x + 4
        y: number.y + number.height + cell.gap
        width: fill.width - 8
        height: childrenRect.height
    }
    MouseArea {
        id: tapArea
        anchors.fill: fill
        onClicked: cell.tapped()
    }
}
