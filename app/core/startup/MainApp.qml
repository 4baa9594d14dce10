pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The application root: the navigator over the route table, opened on the first page's route, and the overlay
// layer for modals. Theme and texts come from the scopes attached to the engine.
Rectangle {
    id: app

    // The route of the first page: "/onboarding", "/" or "/project-selection".
    property string initialRouteName: "/"
    // The locales the application offers, in order; the first is the fallback.
    property var supportedLocales: []
    readonly property alias navigator: navigator

    anchors.fill: parent
    color: ThemeProvider.scaffoldBackground

    Item {
        id: pages
        anchors.fill: parent

        AppNavigationStack {
            id: navigator
            anchors.fill: parent
            initialRouteName: app.initialRouteName
        }
    }

    AppModalHost {
        anchors.fill: parent
        backdrop: pages
    }
}
