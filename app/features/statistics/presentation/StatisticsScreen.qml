pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The yearly heat map, a full page that the calendar opens as its month and day picker (route "/statistics"): the
// strip of year chips with the close button, then every year from 2020 on, each a heading and twelve month blocks
// of day squares that darken with the number of the active project's tasks on the day. Tapping a day closes the
// page with that day (local midnight); the close button closes it with nothing. It opens with the keyboard on the
// initial day, which the first arrow key shows (ringed and scrolled into view; until then the page opens as it
// always does, on the year's first months), as does Tab coming back to the days; then the arrow keys move it a
// day (up and down) or a week (left and right), the list following it, and Enter or Space picks it. Escape closes
// the page with nothing.
//
//   Navigator.showModal("/statistics", { initialDate: day }).closed.connect(picked => ...)
Item {
    id: screen
    objectName: "statisticsScreen"
    property ModalRoute modalRoute: null
    // The date whose year is shown first.
    property date initialDate: new Date()
    readonly property alias model: statistics

    StatisticsScreenModel {
        id: statistics
        initialDate: screen.initialDate
    }

    // The keyboard's day, within the years shown.
    property date keyDate: initialDate
    // The key day is shown: an arrow key was pressed, or Tab brought the focus back, since the page opened.
    property bool keyDateShown: false
    // The page has laid out its views: a focus that comes from now on comes from the keyboard.
    property bool started: false
    function showKeyDate(): void {
        keyDateShown = true
        years.positionViewAtIndex(keyDate.getFullYear() - statistics.startYear, ListView.Contain)
    }
    function moveKeyDate(days: int): void {
        if (!keyDateShown) return showKeyDate()
        const next = new Date(keyDate.getFullYear(), keyDate.getMonth(), keyDate.getDate() + days)
        if (next.getFullYear() < statistics.startYear || next.getFullYear() > statistics.endYear) return
        const yearChanged = next.getFullYear() !== keyDate.getFullYear()
        keyDate = next
        if (yearChanged) years.positionViewAtIndex(next.getFullYear() - statistics.startYear, ListView.Contain)
    }
    function pick(year: int, month: int, day: int): void {
        if (screen.modalRoute) screen.modalRoute.pop(statistics.dayAt(year, month, day))
    }
    // Once the views are laid out, the list and the strip move to the initial year.
    function startInStep(): void {
        chips.forceLayout()
        years.forceLayout()
        statistics.viewsReady()
        started = true
    }
    Component.onCompleted: Qt.callLater(screen.startInStep)
    // Scrolls the strip so that `chip` shows whole, clear of the edge fades: a chip that Tab reaches is seen
    // before Enter picks its year.
    function showChip(chip: Item): void {
        const margin = fades.fadeWidth
        let offset = chips.contentX
        if (chip.x - margin < offset) offset = chip.x - margin
        else if (chip.x + chip.width + margin > offset + chips.width) offset = chip.x + chip.width + margin - chips.width
        offset = Math.max(chips.originX, Math.min(chips.originX + Math.max(0, chips.contentWidth - chips.width), offset))
        if (offset === chips.contentX) return
        chipSlide.stop()
        chips.contentX = offset
    }

    Rectangle {
        anchors.fill: parent
        color: ThemeProvider.scaffoldBackground
    }

    Item {
        id: topRow
        x: 16
        y: 16
        width: Math.max(0, screen.width - 32)
        height: 40

        ListView {
            id: chips
            objectName: "statisticsYearChips"
            width: Math.max(0, topRow.width - closeButton.width - 12)
            height: topRow.height
            orientation: ListView.Horizontal
            spacing: 6
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: statistics.yearCount
            delegate: YearChip {
                id: chip
                required property int index
                year: statistics.startYear + index
                isSelected: year === statistics.synchronizer.currentYear
                selectedColor: statistics.heatColor
                y: (ListView.view.height - height) / 2
                onTapped: statistics.synchronizer.scrollToYear(year)
                onActiveFocusChanged: if (activeFocus) screen.showChip(chip)
            }
        }
        EdgeFades { id: fades; flickable: chips }
        AppButton {
            id: closeButton
            objectName: "statisticsClose"
            x: topRow.width - width
            anchors.verticalCenter: parent.verticalCenter
            type: AppButtonModel.Secondary
            size: AppButtonModel.Medium
            isSquare: true
            icon: "close"
            onClicked: if (screen.modalRoute) screen.modalRoute.dismiss()
        }
    }

    ListView {
        id: years
        objectName: "statisticsYears"
        x: 16
        y: topRow.y + topRow.height + 16
        width: Math.max(0, screen.width - 32)
        height: Math.max(0, screen.height - y)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: statistics.yearCount
        focus: true
        activeFocusOnTab: true
        onActiveFocusChanged: {
            if (activeFocus && screen.started) screen.showKeyDate()
            else screen.keyDateShown = false
        }
        Keys.onPressed: event => {
            const days = event.key === Qt.Key_Up ? -1 : event.key === Qt.Key_Down ? 1
                       : event.key === Qt.Key_Left ? -7 : event.key === Qt.Key_Right ? 7 : 0
            if (days !== 0) {
                event.accepted = true
                screen.moveKeyDate(days)
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                screen.pick(screen.keyDate.getFullYear(), screen.keyDate.getMonth() + 1, screen.keyDate.getDate())
            }
        }
        delegate: YearCalendarSection {
            required property int index
            width: ListView.view.width
            // Exactly one year's extent: the synchroniser reckons offsets with it.
            height: statistics.synchronizer.yearExtent
            year: statistics.startYear + index
            heatMap: statistics.heatMap
            readonly property bool keyed: years.activeFocus && screen.keyDateShown
                                          && screen.keyDate.getFullYear() === year
            keyMonth: keyed ? screen.keyDate.getMonth() + 1 : 0
            keyDay: keyed ? screen.keyDate.getDate() : 0
            onDayTapped: (year, month, day) => screen.pick(year, month, day)
        }
        onContentYChanged: statistics.synchronizer.listScrolled(contentY)
    }

    Binding {
        target: statistics.synchronizer
        property: "listViewHeight"
        value: years.height
    }
    Binding {
        target: statistics.synchronizer
        property: "chipViewWidth"
        value: chips.width
    }
    Binding {
        target: statistics.synchronizer
        property: "chipContentWidth"
        value: chips.contentWidth
    }
    Connections {
        target: statistics.synchronizer
        function onListJumpRequested(offset: real): void { years.contentY = offset }
        function onChipScrollRequested(offset: real, animated: bool): void {
            chipSlide.stop()
            if (!animated) {
                chips.contentX = offset
                return
            }
            chipSlide.to = offset
            chipSlide.start()
        }
    }
    NumberAnimation {
        id: chipSlide
        target: chips
        property: "contentX"
        duration: 500
        easing.type: Easing.InOutCubic
    }
}
