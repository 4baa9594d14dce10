pragma ComponentBehavior: Bound
import QtQuick

// The window's root: the loading screen until the main view has been put in place.
Item {
    id: root

    anchors.fill: parent

    // MainApp once it is shown.
    property Item mainApp: null

    StartupLoadingScreen {
        anchors.fill: parent
        visible: root.mainApp === null
    }
}
