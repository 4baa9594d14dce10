pragma ComponentBehavior: Bound
import QtQuick

// The window's root: the loading screen until the main view has been put in place.
Item {
    id: root

    anchors.fill: parent

    // MainApp once it is shown.
    property Item mainApp: null
    // Shown under the ring while start-up waits for something outside the app (a database another program holds).
    property string waitingFor: ""

    StartupLoadingScreen {
        anchors.fill: parent
        message: root.waitingFor
        visible: root.mainApp === null
    }
}
