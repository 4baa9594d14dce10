pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The body of one goal: on the wide layout its title with the rename button, then the progress text, the
// segmented bar, the legend by status and the metro map of its tasks (horizontal and scrolling sideways on the
// wide layout, vertical and as wide as the page on the narrow one).
Flickable {
    id: body
    objectName: "goalBody"
    readonly property var texts: LocaleChanger.localizations
    property GoalBodyModel model: null
    property bool wide: false
    readonly property MetroMap metroMap: wide ? wideMap : narrowMap

    // The rename button of the wide layout's header.
    signal renameRequested()
    // A station of the map.
    signal todoTapped(real todoId)
    // Escape on a station of the map.
    signal leaveRequested()

    // Back to the top and the drawing's left end: another goal is shown.
    function resetScroll(): void {
        contentY = 0
        mapScroll.contentX = 0
    }
    // Gives the keyboard focus to the map's station nearest the top left of what is on screen.
    function focusMap(): void {
        metroMap.focusFirst()
    }
    // Scrolls so that the station centred at (x, y) of the map shows with room for its label.
    function reveal(x: real, y: real): void {
        if (wide) {
            const left = Math.max(0, Math.min(x - 90, mapScroll.contentWidth - mapScroll.width))
            if (x - 90 < mapScroll.contentX || x + 90 > mapScroll.contentX + mapScroll.width)
                mapScroll.contentX = left
        }
        const top = column.y + (wide ? mapScroll.y : narrowMap.y) + y
        if (top - 40 < contentY + topMargin || top + 90 > contentY + height)
            contentY = Math.max(-topMargin, Math.min(top - height / 2, contentHeight - height))
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 12 + 110
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickableDirection: Flickable.VerticalFlick

    Column {
        id: column
        x: 16
        y: 12
        width: Math.max(0, body.width - 32)

        Row {
            visible: body.wide
            width: parent.width
            spacing: 8
            AppText {
                objectName: "goalBodyTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - renameButton.width - 8
                font.pixelSize: 22
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                text: body.model ? body.model.title : ""
            }
            AppButton {
                id: renameButton
                objectName: "goalRenameButton"
                isSquare: true
                type: AppButtonModel.Secondary
                size: AppButtonModel.Medium
                icon: "edit"
                tooltip: body.texts.goalRename
                onClicked: body.renameRequested()
            }
        }
        AppText {
            objectName: "goalProgressText"
            tone: TextTone.Secondary
            text: body.model ? body.texts.goalProgress(body.model.done, body.model.total) : ""
        }
        Item { width: 1; height: 8 }
        GoalProgressBar {
            objectName: "goalProgressBar"
            width: parent.width
            height: 10
            colors: body.model ? body.model.barColors : []
        }
        Item { width: 1; height: 8 }
        Flow {
            objectName: "goalLegend"
            width: parent.width
            spacing: 4
            Repeater {
                model: body.model ? body.model.legend : null
                Row {
                    id: entry
                    objectName: "goalLegendEntry"
                    required property string name
                    required property color color
                    required property int count
                    required property bool known
                    readonly property string text: (known ? name : "—") + " " + count
                    // 12 px to the next entry: these 8 and the flow's spacing.
                    rightPadding: 8
                    spacing: 5
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 9
                        height: 9
                        radius: 4.5
                        color: entry.known ? entry.color : ThemeProvider.secondaryForeground
                    }
                    AppText {
                        tone: TextTone.Secondary
                        font.pixelSize: 12
                        text: entry.text
                    }
                }
            }
        }
        Item { width: 1; height: 24 }
        Flickable {
            id: mapScroll
            objectName: "goalMapScroll"
            visible: body.wide
            width: parent.width
            height: wideMap.height
            contentWidth: wideMap.width
            contentHeight: height
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalFlick
            MetroMap {
                id: wideMap
                horizontal: true
                items: body.wide && body.model ? body.model.metroItems : null
                links: body.model ? body.model.metroLinks : []
                labelFamily: ThemeProvider.semiBoldFamily
                // The scroller's window on the map, cut to the rows of it that the body shows.
                visibleArea: Qt.rect(mapScroll.contentX, body.contentY - column.y - mapScroll.y, mapScroll.width,
                                     body.height)
                onTapped: itemId => body.todoTapped(itemId)
                onRevealRequested: (x, y) => body.reveal(x, y)
                onLeaveRequested: body.leaveRequested()
            }
        }
        MetroMap {
            id: narrowMap
            visible: !body.wide
            width: parent.width
            horizontal: false
            items: !body.wide && body.model ? body.model.metroItems : null
            links: body.model ? body.model.metroLinks : []
            labelFamily: ThemeProvider.semiBoldFamily
            visibleArea: Qt.rect(0, body.contentY - column.y - narrowMap.y, width, body.height)
            onTapped: itemId => body.todoTapped(itemId)
            onRevealRequested: (x, y) => body.reveal(x, y)
            onLeaveRequested: body.leaveRequested()
        }
    }
}
