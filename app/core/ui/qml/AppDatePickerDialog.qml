import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora

// A month calendar to pick a day between `firstDate` and `lastDate`; it closes its modal route with the date, or
// without a result on cancel. Tab reaches the month buttons, the days (the arrow keys move the chosen day) and
// the buttons. In a short sheet (a narrow window) the day rows get lower, down to 24 px, so that
// Cancel and OK stay in view.
Item {
    id: root
    objectName: "datePickerDialog"
    property ModalRoute modalRoute
    property string title
    property date firstDate
    property date lastDate
    property date initialDate
    property string okText
    property string cancelText
    property date selected: initialDate
    property int month: initialDate.getMonth()
    property int year: initialDate.getFullYear()
    // The most height the modal gives this picker (AppModalFrame sets it).
    property real availableHeight: Infinity
    readonly property real dayHeight: {
        const fixed = titleText.implicitHeight + monthHeader.height + weekDays.implicitHeight + buttons.implicitHeight
                    + 4 * column.spacing + 32
        return Math.max(24, Math.min(36, Math.floor((availableHeight - fixed - 5 * grid.spacing) / 6)))
    }

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    function inWindow(d: date): bool {
        const day = new Date(d.getFullYear(), d.getMonth(), d.getDate())
        return day >= new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate())
            && day <= new Date(lastDate.getFullYear(), lastDate.getMonth(), lastDate.getDate())
    }
    // The keyboard moves the chosen day by `days`, inside the window; the month shown follows it.
    function moveSelection(days: int): void {
        const next = new Date(selected.getFullYear(), selected.getMonth(), selected.getDate() + days)
        if (!inWindow(next)) return
        selected = next
        month = next.getMonth()
        year = next.getFullYear()
    }
    function shift(months: int): void {
        const next = new Date(year, month + months, 1)
        const lastOfNext = new Date(next.getFullYear(), next.getMonth() + 1, 0)
        if (lastOfNext < firstDate || next > lastDate) return
        month = next.getMonth()
        year = next.getFullYear()
    }

    Column {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12
        AppText {
            id: titleText
            role: TextRole.DialogTitle
            text: root.title
        }
        Item {
            id: monthHeader
            width: parent.width
            height: 40
            AppButton { icon: "arrow_back"; isSquare: true; type: AppButtonModel.Ghost; size: AppButtonModel.Small; onClicked: root.shift(-1) }
            AppText {
                role: TextRole.PickerHeader
                anchors.centerIn: parent
                text: grid.title
            }
            AppButton {
                anchors.right: parent.right
                isSquare: true
                type: AppButtonModel.Ghost
                size: AppButtonModel.Small
                content: Component { AppIcon { name: "arrow_back"; rotation: 180; size: 17; color: ThemeProvider.foreground } }
                onClicked: root.shift(1)
            }
        }
        Basic.DayOfWeekRow {
            id: weekDays
            width: parent.width
            locale: grid.locale
            delegate: AppText {
                required property string shortName
                role: TextRole.BodySmall
                tone: TextTone.Secondary
                text: shortName
                horizontalAlignment: Text.AlignHCenter
            }
        }
        Basic.MonthGrid {
            id: grid
            objectName: "datePickerDays"
            width: parent.width
            // The grid sizes its cells from its own height: six weeks of days.
            height: 6 * root.dayHeight + 5 * spacing
            month: root.month
            year: root.year
            // Focused by Tab only (a click on a day draws no ring); the arrows move the chosen day by a day or a week.
            focusPolicy: Qt.TabFocus
            Keys.onLeftPressed: root.moveSelection(-1)
            Keys.onRightPressed: root.moveSelection(1)
            Keys.onUpPressed: root.moveSelection(-7)
            Keys.onDownPressed: root.moveSelection(7)
            delegate: Rectangle {
                id: dayCell
                required property var model
                readonly property bool chosen: model.date.getFullYear() === root.selected.getFullYear()
                    && model.date.getMonth() === root.selected.getMonth() && model.date.getDate() === root.selected.getDate()
                readonly property bool enabledDay: model.month === grid.month && root.inWindow(model.date)
                implicitWidth: 40
                implicitHeight: root.dayHeight
                radius: 12
                color: chosen ? ThemeProvider.foreground : "transparent"
                AppFocusRing {
                    shown: dayCell.chosen && grid.activeFocus
                    cornerRadius: dayCell.radius
                }
                AppText {
                    role: TextRole.BodyMedium
                    anchors.centerIn: parent
                    text: dayCell.model.day
                    color: parent.chosen ? ThemeProvider.background
                         : parent.enabledDay ? ThemeProvider.textColor : ThemeProvider.hint
                }
            }
            onClicked: (date) => { if (date.getMonth() === grid.month && root.inWindow(date)) root.selected = date }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 8
            AppButton { objectName: "datePickerCancel"; text: root.cancelText; type: AppButtonModel.Ghost; onClicked: root.modalRoute.dismiss() }
            AppButton { objectName: "datePickerOk"; text: root.okText; type: AppButtonModel.Primary; onClicked: root.modalRoute.pop(root.selected) }
        }
    }
}
