pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The dependency graph page of the home shell and of the route "/graph": the active project's tasks as a live
// force layout. The app bar holds the pause switch, the settings page and a reload; tapping a node opens its
// task's editor. Without tasks the canvas is simply empty.
Item {
    id: screen
    objectName: "graphScreen"
    readonly property var texts: LocaleChanger.localizations
    readonly property alias model: page
    readonly property alias view: graph

    GraphScreenModel { id: page }

    function openSettings(): void {
        const route = Navigator.showModal("/graph/settings", { initial: page.settings })
        if (route) route.closed.connect(result => { if (result) page.applySettings(result) })
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    GraphView {
        id: graph
        objectName: "graphView"
        y: bar.height
        width: screen.width
        height: Math.max(0, screen.height - bar.height)
        controller: page.controller
        showLabels: page.showLabels
        initialScale: 0.3
        minScale: 0.1
        maxScale: 4
        primaryColor: ThemeProvider.colorScheme.primary
        lineColor: ThemeProvider.foreground
        onNodeTapped: data => Navigator.showModal(Routes.todoDetail(data))
        // While the arrow keys pan it, a keyboard user sees that the drawing has them.
        AppFocusRing { shown: graph.activeFocus; spread: -2 }
    }

    Rectangle {
        id: bar
        objectName: "graphAppBar"
        width: screen.width
        height: 56
        color: ThemeProvider.appBarBackground
        AppButton {
            objectName: "graphPauseButton"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            isSquare: true
            type: AppButtonModel.Secondary
            icon: page.controller.physicsEnabled ? "pause" : "play"
            tooltip: page.controller.physicsEnabled ? screen.texts.pausePhysics : screen.texts.resumePhysics
            onClicked: page.togglePhysics()
        }
        AppText {
            role: TextRole.PageTitle
            tone: TextTone.AppBar
            font.weight: 600
            anchors.centerIn: parent
            text: "Graph View"
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            AppButton {
                objectName: "graphSettingsButton"
                isSquare: true
                type: AppButtonModel.Secondary
                icon: "tune"
                tooltip: screen.texts.settings
                onClicked: screen.openSettings()
            }
            AppButton {
                objectName: "graphRefreshButton"
                isSquare: true
                type: AppButtonModel.Secondary
                icon: "refresh"
                tooltip: screen.texts.refresh
                onClicked: page.refresh()
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: ThemeProvider.surfaceVariant
        }
    }
}
