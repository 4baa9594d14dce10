pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The home shell: one page per enabled task view plus settings, switched with the rail on the desktop layout
// and the pill bar on the mobile one. Pages are created when shown, once the enabled views are known; a page that
// is left keeps its state for a while (coming back soon is instant), then gives back what it built.
// Only the chrome of the layout in use exists; crossing the breakpoint builds the other one and drops this one,
// while the pages (and what they show) stay as they are.
Item {
    id: root
    objectName: "homeShell"

    // The shell's state, for tests and for the layouts.
    readonly property NestedScreenModel model: shell

    NestedScreenModel {
        id: shell
        windowWidth: root.width
    }

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    // The page view: the user cannot swipe it; only the shell switches pages.
    Item {
        id: pageView
        x: root.desktopChrome ? root.desktopChrome.railWidth : 0
        width: Math.max(0, root.width - x)
        height: root.height
        clip: true

        Repeater {
            model: shell.pageModel
            AppSlot {
                id: page
                required property var model
                required property int index
                readonly property bool current: index === shell.currentIndex
                property bool built: false
                function follow(): void {
                    if (current) {
                        built = true
                        release.stop()
                    } else if (built) {
                        release.interval = shell.leftPageKeptMs
                        release.restart()
                    }
                }
                onCurrentChanged: follow()
                Component.onCompleted: follow()
                anchors.fill: parent
                fillWidth: true
                fillHeight: true
                visible: current
                sourceComponent: built && shell.viewsRead ? screenPage : null
                Timer {
                    id: release
                    onTriggered: page.built = false
                }
                Component {
                    id: screenPage
                    Loader { Component.onCompleted: setSource(page.model.source, page.model.properties) }
                }
            }
        }
    }

    // The rail while the desktop layout is in use, else null.
    readonly property NestedScreenDesktop desktopChrome: chrome.item as NestedScreenDesktop

    AppSlot {
        id: chrome
        anchors.fill: parent
        fillWidth: true
        fillHeight: true
        sourceComponent: shell.desktop ? desktopLayout : mobileLayout
    }
    Component {
        id: desktopLayout
        NestedScreenDesktop { model: shell }
    }
    Component {
        id: mobileLayout
        NestedScreenMobile {
            model: shell
            backdrop: pageView
        }
    }
}
