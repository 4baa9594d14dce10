pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The field for a date with a time of day. It shows the shared `valueNotifier`'s value in words for today,
// yesterday and tomorrow (through the caller's label functions) and as "yyyy.MM.dd HH:mm" otherwise. A tap (or
// Enter or Space on the focused field) opens the date picker at the value's day, then the time picker at its time
// of day; cancelling either leaves the value as it was.
//
//   DateTimePicker { valueNotifier: startsAt; selectDateText: Strings.selectDate; selectTimeText: Strings.selectTime
//                    todayTime: t => Strings.todayTime(t); yesterdayTime: ...; tomorrowTime: ...
//                    okText: Strings.ok; cancelText: Strings.cancel }
Item {
    id: root
    property ObservableValue valueNotifier: null
    property var todayTime: null
    property var yesterdayTime: null
    property var tomorrowTime: null
    property string selectDateText
    property string selectTimeText
    property string okText
    property string cancelText
    readonly property string text: picker.text

    implicitWidth: field.implicitWidth
    implicitHeight: field.implicitHeight

    DateTimePickerModel {
        id: picker
        valueNotifier: root.valueNotifier
        todayTime: root.todayTime
        yesterdayTime: root.yesterdayTime
        tomorrowTime: root.tomorrowTime
    }

    AppTextField {
        id: field
        width: root.width
        text: picker.text
        hint: root.selectDateText
        readOnly: true
        maxLines: 1
        onTapped: root.pickDate()
    }

    function pickDate(): void {
        picker.refresh()
        const route = ModalPresenter.showAppModal(dateDialog, {
            title: root.selectDateText, firstDate: picker.firstDate(), lastDate: picker.lastDate(),
            initialDate: picker.initialDate(), okText: root.okText, cancelText: root.cancelText
        })
        if (route) route.closed.connect(date => {
            if (!date) return
            // The time picker hands the keyboard back to the field, not to the closing date picker.
            field.forceActiveFocus()
            root.pickTime(date)
        })
    }
    function pickTime(date: date): void {
        const time = picker.initialTime()
        const route = ModalPresenter.showAppModal(timeDialog, {
            title: root.selectTimeText, hour: time.getHours(), minute: time.getMinutes(),
            okText: root.okText, cancelText: root.cancelText
        })
        if (route) route.closed.connect(picked => { if (picked) picker.commit(date, picked.hour, picked.minute) })
    }

    Component { id: dateDialog; AppDatePickerDialog {} }
    Component { id: timeDialog; AppTimePickerDialog {} }
}
