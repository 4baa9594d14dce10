pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The month pages of the home calendar, one filling the view, made as they come into view. It follows the page
// model's `page` (a jump without animation) and reports each page the user's swipe or previous and next bring it
// to (`showPage`); previous and next slide one page in 300 ms, linearly; there is no page before January 2020.
ListView {
    id: pager
    objectName: "calendarPager"
    required property HomeScreenModel home
    property bool squareCells: false
    property bool showsChips: false
    // The fill of a day cell: in the light theme halfway between the surface and its variant, else the surface.
    property color cellColor: ThemeProvider.dark ? ThemeProvider.surface
                                                 : Qt.tint(ThemeProvider.surface, Qt.rgba(ThemeProvider.surfaceVariant.r,
                                                     ThemeProvider.surfaceVariant.g, ThemeProvider.surfaceVariant.b, 0.5))
    // The grid's inset inside each page.
    property real sidePadding: 0
    property real verticalPadding: 0

    function next(): void { slideTo(currentIndex + 1) }
    function previous(): void { slideTo(currentIndex - 1) }
    function slideTo(page: int): void {
        if (page < 0 || page >= count || slide.running) return
        slide.toPage = page
        slide.from = contentX
        slide.to = originX + page * width
        slide.start()
    }
    function jumpTo(page: int): void {
        slide.stop()
        currentIndex = page
        positionViewAtIndex(page, ListView.Beginning)
    }

    orientation: ListView.Horizontal
    snapMode: ListView.SnapOneItem
    highlightRangeMode: ListView.StrictlyEnforceRange
    highlightMoveDuration: 0
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    // No pages before the view has a width: pages of no width would all fit in it and all be made.
    model: width > 0 ? home.pageCount : 0
    // Only the neighbours of the page shown are kept.
    cacheBuffer: 0
    reuseItems: false

    // The view shows the model's page at every width; only the user's moves (a swipe, previous and next) are
    // reported, once they come to rest, so the view's own placing never counts as a page change.
    function place(): void {
        if (width > 0 && count > 0 && !slide.running) jumpTo(home.page)
    }
    Component.onCompleted: place()
    onWidthChanged: place()
    onCountChanged: place()
    onMovementEnded: pager.home.showPage(currentIndex)

    Connections {
        target: pager.home
        function onPageChanged() { if (pager.currentIndex !== pager.home.page) pager.jumpTo(pager.home.page) }
    }
    NumberAnimation {
        id: slide
        property int toPage: 0
        target: pager
        property: "contentX"
        duration: 300
        easing.type: Easing.Linear
        onFinished: {
            pager.currentIndex = slide.toPage
            pager.home.showPage(slide.toPage)
        }
    }

    delegate: Item {
        id: page
        required property int index
        width: pager.width
        height: pager.height
        MonthCellsModel {
            id: pageCells
            home: pager.home
            page: page.index
        }
        CalendarGrid {
            x: pager.sidePadding
            y: pager.verticalPadding
            width: page.width - 2 * pager.sidePadding
            height: page.height - 2 * pager.verticalPadding
            cells: pageCells
            squareCells: pager.squareCells
            showsChips: pager.showsChips
            cellColor: pager.cellColor
        }
    }
}
