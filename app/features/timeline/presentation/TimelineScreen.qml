pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Vellora

// The timeline page of the home shell: paging, the zoom presets and the grouping chips above the timeline area,
// and the snack bar of the last reschedule. Nothing shows while no project is active.
Item {
    id: screen
    objectName: "timelineScreen"
    readonly property var texts: LocaleChanger.localizations
    // The breakpoint follows the window only while the page is in one: taken out of it (as the module is taken
    // down) the form stays, so nothing relayouts or animates in a page that is going away.
    readonly property real windowWidth: Window.width
    property bool mobile: false
    function followWindow(): void {
        if (windowWidth > 0) mobile = !ThemeProvider.isDesktop(windowWidth)
    }
    Component.onCompleted: followWindow()
    onWindowWidthChanged: followWindow()
    // The snack bar's undo belongs to the change just made: leaving the page drops it.
    onVisibleChanged: if (!visible) page.dismissSnack()
    readonly property alias model: page

    TimelineScreenModel {
        id: page
        fallbackColor: ThemeProvider.secondaryForeground
        mobile: screen.mobile
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Item {
        anchors.fill: parent
        visible: page.hasProject

        AppPageTitleBar {
            id: titleBar
            title: screen.texts.timeline
        }
        Row {
            id: toolbar
            objectName: "timelineToolbar"
            x: 16
            y: titleBar.height
            width: parent.width - 32
            height: 40
            spacing: 8
            AppButton {
                objectName: "timelinePrevious"
                icon: "chevron_left"; isSquare: true
                type: AppButtonModel.Secondary; size: AppButtonModel.Small
                anchors.verticalCenter: parent.verticalCenter
                onClicked: page.pageBy(-1)
            }
            AppButton {
                objectName: "timelineToday"
                text: screen.texts.today
                type: AppButtonModel.Secondary; size: AppButtonModel.Small
                anchors.verticalCenter: parent.verticalCenter
                onClicked: page.showToday()
            }
            AppButton {
                objectName: "timelineNext"
                icon: "chevron_right"; isSquare: true
                type: AppButtonModel.Secondary; size: AppButtonModel.Small
                anchors.verticalCenter: parent.verticalCenter
                onClicked: page.pageBy(1)
            }
        }
        AppSegmentedControl {
            objectName: "timelineZoom"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: toolbar.verticalCenter
            width: screen.mobile ? 180 : 300
            segments: [
                { value: TimelineScreenModel.Day, icon: "today", label: screen.mobile ? "" : screen.texts.timelineDay },
                { value: TimelineScreenModel.Week, icon: "view_week", label: screen.mobile ? "" : screen.texts.timelineWeek },
                { value: TimelineScreenModel.Month, icon: "calendar", label: screen.mobile ? "" : screen.texts.timelineMonth }
            ]
            value: page.zoom
            onValuePicked: v => page.pickZoom(v)
        }
        Flickable {
            id: chips
            y: toolbar.y + toolbar.height + 8
            width: parent.width
            height: 36
            contentWidth: chipRow.width + 32
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chipRow
                x: 16
                height: parent.height
                spacing: 8
                Repeater {
                    model: [
                        { value: TimelineScreenModel.Goals, label: screen.texts.goals },
                        { value: TimelineScreenModel.Statuses, label: screen.texts.timelineStatuses },
                        { value: TimelineScreenModel.Priority, label: screen.texts.priorityHeader },
                        { value: TimelineScreenModel.Projects, label: screen.texts.timelineProjects },
                        { value: TimelineScreenModel.NoGrouping, label: screen.texts.timelineNone }
                    ]
                    delegate: AppChip {
                        required property var modelData
                        objectName: "timelineGrouping-" + modelData.value
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        label: modelData.label
                        selected: page.grouping === modelData.value
                        onTapped: page.pickGrouping(modelData.value)
                    }
                }
            }
        }
        TimelineArea {
            id: area
            y: chips.y + chips.height + 8
            width: parent.width
            height: parent.height - y
            page: page
            emptyText: screen.texts.timelineEmpty
            onTaskTapped: taskId => Navigator.showModal(Routes.todoDetail(taskId))
        }
        TimelineSnackBar {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: screen.mobile ? 96 : 24
            maxWidth: parent.width - 32
            page: page
            undoText: screen.texts.timelineUndo
            // The keys that undo, beside the button, where a keyboard is at hand.
            undoKeys: screen.mobile ? "" : undoShortcut.nativeText
        }
        // Ctrl+Z undoes the last move while its snack bar offers the undo, wherever the focus is on the page: a
        // keyboard move leaves the focus on the bar, far from the snack bar in Tab order.
        Shortcut {
            id: undoShortcut
            sequence: "Ctrl+Z"
            enabled: screen.visible && page.snackCanUndo
            onActivated: page.undo()
        }
    }
}
