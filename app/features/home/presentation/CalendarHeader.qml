import QtQuick
import Vellora

// The desktop calendar's header: the year button (the month picker), two invisible placeholders as wide as the
// buttons on the right so that the month name stays centred, the month name, then previous, Today and next.
Item {
    id: header
    objectName: "calendarHeader"
    required property HomeScreenModel home

    signal monthTapped()
    signal previousClicked()
    signal nextClicked()
    signal todayClicked()

    implicitHeight: 40

    AppButton {
        id: yearButton
        objectName: "calendarYearButton"
        anchors.verticalCenter: parent.verticalCenter
        type: AppButtonModel.Secondary
        text: header.home.yearText
        onClicked: header.monthTapped()
    }
    AppText {
        objectName: "calendarMonthTitle"
        x: yearButton.width + todayButton.width + nextButton.width + 16
        width: header.width - 2 * x
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        role: TextRole.TitleLarge
        font.weight: Font.Bold
        text: header.home.monthTitle
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        CalendarChevronButton {
            objectName: "calendarPreviousButton"
            pointsLeft: true
            onClicked: header.previousClicked()
        }
        AppButton {
            id: todayButton
            objectName: "calendarTodayButton"
            text: LocaleChanger.localizations.today
            onClicked: header.todayClicked()
        }
        CalendarChevronButton {
            id: nextButton
            objectName: "calendarNextButton"
            onClicked: header.nextClicked()
        }
    }
}
