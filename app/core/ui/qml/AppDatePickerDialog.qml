import QtQuick
import QtQuick.Controls.Basic as Basic
import Vellora

// A month calendar to pick a day between `firstDate` and `lastDate`; it closes its modal route with the date, or
// without a result on cancel.
Item {
    id: root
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

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 32

    function inWindow(d: date): bool {
        const day = new Date(d.getFullYear(), d.getMonth(), d.getDate())
        return day >= new Date(firstDate.getFullYear(), firstDate.getMonth(), firstDate.getDate())
            && day <= new Date(lastDate.getFullYear(), lastDate.getMonth(), lastDate.getDate())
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
            role: TextRole.DialogTitle
            text: root.title
        }
        Item {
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
            width: parent.width
            month: root.month
            year: root.year
            delegate: Rectangle {
                id: dayCell
                required property var model
                readonly property bool chosen: model.date.getFullYear() === root.selected.getFullYear()
                    && model.date.getMonth() === root.selected.getMonth() && model.date.getDate() === root.selected.getDate()
                readonly property bool enabledDay: model.month === grid.month && root.inWindow(model.date)
                implicitWidth: 40
                implicitHeight: 36
                radius: 12
                color: chosen ? ThemeProvider.foreground : "transparent"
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
            anchors.right: parent.right
            spacing: 8
            AppButton { text: root.cancelText; type: AppButtonModel.Ghost; onClicked: root.modalRoute.dismiss() }
            AppButton { text: root.okText; type: AppButtonModel.Primary; onClicked: root.modalRoute.pop(root.selected) }
        }
    }
}
