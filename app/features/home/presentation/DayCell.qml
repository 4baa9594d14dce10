import QtQuick
import Vellora

// One day of a month page: the day number above its `content`: centred as on a day without content while the
// content fits under it, else both spread evenly over the cell. The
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
    // The number stays centred, as on a day without tasks, while what stands below it fits under it (the mobile
    // bar), so rows of busy and free days read alike; taller content (the desktop chips) shares the height with
    // the number in three even gaps.
    readonly property real contentHeight: contentSlot.childrenRect.height
    readonly property real centredY: (fill.height - number.height) / 2
    readonly property bool numberCentred: contentHeight === 0 || contentHeight + 4 <= centredY
    readonly property real gap: Math.max(0, (fill.height - number.height - contentHeight) / 3)
    AppText {
        id: number
        objectName: "dayCellNumber"
        x: fill.x
        y: fill.y + (cell.numberCentred ? cell.centredY : cell.gap)
        width: fill.width
        horizontalAlignment: Text.AlignHCenter
        role: TextRole.BodyMedium
        font.weight: cell.isSelected || cell.isToday ? Font.Bold : Font.Normal
        color: cell.isSelected ? ThemeProvider.background : ThemeProvider.foreground
        text: String(cell.day)
    }
    Item {
        id: contentSlot
        readonly property real numberBottom: number.y + number.height
        x: fill.x + 4
        // Centred in the room under the number, or one gap below it.
        y: cell.numberCentred ? numberBottom + (fill.y + fill.height - numberBottom - height) / 2
                              : numberBottom + cell.gap
        width: fill.width - 8
        height: childrenRect.height
    }
    MouseArea {
        id: tapArea
        anchors.fill: fill
        onClicked: cell.tapped()
    }
}
