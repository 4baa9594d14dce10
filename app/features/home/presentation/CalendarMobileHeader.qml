pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The mobile calendar's pinned header: previous, the month and year (the month picker), next, on a background
// that fades out downwards into what scrolls beneath it.
Item {
    id: header
    objectName: "calendarMobileHeader"
    required property HomeScreenModel home

    signal monthTapped()
    signal previousClicked()
    signal nextClicked()

    implicitHeight: 56

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: ThemeProvider.background }
            GradientStop { position: 0.5; color: ThemeProvider.background }
            GradientStop { position: 1; color: Qt.rgba(ThemeProvider.background.r, ThemeProvider.background.g,
                                                       ThemeProvider.background.b, 0) }
        }
    }
    CalendarChevronButton {
        id: previousButton
        objectName: "calendarPreviousButton"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        pointsLeft: true
        onClicked: header.previousClicked()
    }
    AppButton {
        id: monthButton
        objectName: "calendarMonthButton"
        x: previousButton.x + previousButton.width + 8
        width: header.width - 2 * x
        anchors.verticalCenter: parent.verticalCenter
        type: AppButtonModel.Ghost
        keepsWidth: true
        text: header.home.monthYearTitle
        // The month and year stand out in bold, where the kit's ghost label is semi-bold.
        content: Component {
            AppText {
                text: monthButton.text
                color: monthButton.contentColor
                font.pixelSize: monthButton.contentFontSize
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
        onClicked: header.monthTapped()
    }
    CalendarChevronButton {
        objectName: "calendarNextButton"
        x: header.width - width - 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: header.nextClicked()
    }
}
