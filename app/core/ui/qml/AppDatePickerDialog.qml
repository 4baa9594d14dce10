import QtQuick
import Vellora

// A month calendar to pick a day between `firstDate` and `lastDate`; it closes its modal route with the date, or
// without a result on cancel. It opens with the keyboard on the chosen day (the initial date): the arrow keys move
// it, Enter confirms it; Tab goes on to the buttons and the month buttons. Its weeks start on Monday, as the home
// calendar's do. In a short sheet (a narrow window) the day rows get lower, down to 24 px, so that Cancel and OK
// stay in view.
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

    readonly property var texts: LocaleChanger.localizations
    readonly property list<string> weekdayNames: [texts.monday_short, texts.tuesday_short, texts.wednesday_short,
        texts.thursday_short, texts.friday_short, texts.saturday_short, texts.sunday_short]

    implicitWidth: 360
    Component.onCompleted: grid.forceActiveFocus()
    function confirm(): void { if (modalRoute) modalRoute.pop(selected) }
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
    // Page Up and Page Down: the same day a month earlier or later (the month's last day when it is shorter).
    function moveMonths(months: int): void {
        const first = new Date(selected.getFullYear(), selected.getMonth() + months, 1)
        const last = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate()
        const next = new Date(first.getFullYear(), first.getMonth(), Math.min(selected.getDate(), last))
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
        // The weeks as the home calendar lays them out: Monday first, the other months' days left blank.
        Row {
            id: weekDays
            objectName: "datePickerWeekdays"
            width: parent.width
            Repeater {
                model: root.weekdayNames
                AppText {
                    required property string modelData
                    width: weekDays.width / 7
                    role: TextRole.BodySmall
                    tone: TextTone.Secondary
                    text: modelData
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
        Item {
            id: grid
            objectName: "datePickerDays"
            width: parent.width
            // Six weeks of days whatever the month, so that the buttons stay where they are.
            height: 6 * root.dayHeight + 5 * spacing
            readonly property real spacing: 6
            readonly property var days: KitRules.monthDays(root.year, root.month + 1)
            readonly property string title: Qt.locale().standaloneMonthName(root.month) + " " + root.year
            // Tab brings the focus here; the arrows move the chosen day by a day or a week, Page Up and Page Down
            // by a month, and Enter or Space confirms it.
            activeFocusOnTab: true
            Keys.onLeftPressed: root.moveSelection(-1)
            Keys.onRightPressed: root.moveSelection(1)
            Keys.onUpPressed: root.moveSelection(-7)
            Keys.onDownPressed: root.moveSelection(7)
            Keys.onPressed: event => {
                if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                    event.accepted = true
                    root.moveMonths(event.key === Qt.Key_PageUp ? -1 : 1)
                } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                    event.accepted = true
                    root.confirm()
                }
            }
            Repeater {
                model: grid.days
                Rectangle {
                    id: dayCell
                    objectName: "datePickerDay"
                    required property int index
                    required property int modelData
                    readonly property int day: modelData
                    readonly property date dayDate: new Date(root.year, root.month, modelData)
                    readonly property bool chosen: modelData === root.selected.getDate()
                        && root.month === root.selected.getMonth() && root.year === root.selected.getFullYear()
                    readonly property bool enabledDay: modelData > 0 && root.inWindow(dayDate)
                    visible: modelData > 0
                    x: (index % 7) * grid.width / 7
                    y: Math.floor(index / 7) * (root.dayHeight + grid.spacing)
                    width: grid.width / 7
                    height: root.dayHeight
                    radius: 12
                    color: chosen ? ThemeProvider.foreground : "transparent"
                    AppFocusRing {
                        shown: dayCell.chosen && grid.activeFocus
                        cornerRadius: dayCell.radius
                    }
                    AppText {
                        role: TextRole.BodyMedium
                        anchors.centerIn: parent
                        text: dayCell.modelData
                        color: dayCell.chosen ? ThemeProvider.background
                             : dayCell.enabledDay ? ThemeProvider.textColor : ThemeProvider.hint
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: dayCell.enabledDay
                        onClicked: root.selected = dayCell.dayDate
                    }
                }
            }
        }
        Row {
            id: buttons
            anchors.right: parent.right
            spacing: 8
            AppButton { objectName: "datePickerCancel"; text: root.cancelText; type: AppButtonModel.Ghost; onClicked: root.modalRoute.dismiss() }
            AppButton { objectName: "datePickerOk"; text: root.okText; type: AppButtonModel.Primary; onClicked: root.confirm() }
        }
    }
}
