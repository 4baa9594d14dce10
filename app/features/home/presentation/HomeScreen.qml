import QtQuick
import Vellora

// The calendar page of the home shell (its first page): the desktop layout from the desktop breakpoint up, the
// mobile one below it. Crossing the breakpoint replaces the layout, and with it the selection and the month shown.
Item {
    id: screen
    objectName: "homeScreen"
    readonly property bool desktop: ThemeProvider.isDesktop(width)
    // The layout in use.
    readonly property Item layout: layoutSlot.item

    Rectangle { anchors.fill: parent; color: ThemeProvider.scaffoldBackground }

    Loader {
        id: layoutSlot
        anchors.fill: parent
        // No layout before the page has its width, so the first one is the right one.
        active: screen.width > 0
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
