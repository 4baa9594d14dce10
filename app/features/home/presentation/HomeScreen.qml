import QtQuick
import QtQuick.Window
import Vellora

// The calendar page of the home shell (its first page): the desktop layout from the desktop breakpoint up, the
// mobile one below it. Crossing the breakpoint replaces the layout, and with it the selection and the month shown.
Item {
    id: screen
    objectName: "homeScreen"
    // The breakpoint is the window's width, as the shell's (the page is narrower by the rail). It is followed
    // only while the page is in a window: taken out of it (as the module is taken down) the layout stays, so no
    // layout is made for a page that is going away.
    readonly property real windowWidth: Window.width
    property bool desktop: false
    // The first layout waits for the page's window, so it is the right one.
    property bool placed: false
    // The layout in use.
    readonly property Item layout: layoutSlot.item

    function followWindow(): void {
        if (windowWidth <= 0) return
        desktop = ThemeProvider.isDesktop(windowWidth)
        placed = true
    }
    Component.onCompleted: followWindow()
    onWindowWidthChanged: followWindow()

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Loader {
        id: layoutSlot
        anchors.fill: parent
        active: screen.placed
        sourceComponent: screen.desktop ? desktopLayout : mobileLayout
    }
    Component {
        id: desktopLayout
        HomeScreenDesktop {}
    }
    Component {
        id: mobileLayout
        HomeScreenMobile {}
    }
}
