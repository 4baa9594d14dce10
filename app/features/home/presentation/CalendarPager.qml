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
    // How many month grids were made, for the test that holds the pager to the page in view.
    readonly property int gridsMade: made.grids
    QtObject {
        id: made
        property int grids: 0
    }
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
    // No pages before the view has a width: pages of no width would all fit in it and all be made. The count is
    // a property of its own so that the model is set once, not again with the same count (which makes every
    // page anew).
    readonly property int pages: width > 0 ? home.pageCount : 0
    model: pages
    // Only the page in view is made: a neighbour is made once a pixel of it comes into view, not while its edge
    // merely touches the view's.
    cacheBuffer: 0
    displayMarginEnd: -1
    reuseItems: false

    // The view shows the model's page at every width; only the user's moves (a swipe, previous and next) are
    // reported, once they come to rest, so the view's own placing never counts as a page change.
    function place(): void {
        if (width > 0 && count > 0 && !slide.running) jumpTo(home.page)
    }
    Component.onCompleted: place()
    onWidthChanged: place()
    // Once the model is in: the view announces its count while it is still taking the model in, and then goes
    // back to the first page, so a jump made on the count would make the page shown twice.
    onModelChanged: place()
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

    // The view hands its focus to the page shown, and the page to its grid.
    delegate: FocusScope {
        id: page
        required property int index
        // Only the page shown and its neighbours are filled: as its model arrives the view makes January 2020
        // for a moment, before it moves to the page shown.
        readonly property bool near: Math.abs(index - pager.home.page) <= 1
        width: pager.width
        height: pager.height
        MonthCellsModel {
            id: pageCells
            home: pager.home
            page: page.near ? page.index : -1
        }
        AppSlot {
            x: pager.sidePadding
            y: pager.verticalPadding
            width: page.width - 2 * pager.sidePadding
            height: page.height - 2 * pager.verticalPadding
            fillWidth: true
            fillHeight: true
            sourceComponent: page.near ? grid : null
            Component {
                id: grid
                CalendarGrid {
                    Component.onCompleted: made.grids++
                    // The page's focus: a keyboard move past the month's edge lands on the next page's grid.
                    focus: true
                    onKeyMoved: days => pager.home.moveKeyDay(days)
                    cells: pageCells
                    squareCells: pager.squareCells
                    showsChips: pager.showsChips
                    cellColor: pager.cellColor
                }
            }
        }
    }
}
