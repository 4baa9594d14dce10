pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The square back or close button of pages, dialogs and sheets. It closes the route it sits in (found through
// RouteScope) and shows nothing when that route cannot close: an arrow on pages, a cross in dialogs and sheets.
// Its tooltip (and accessible name) is the current language's "Back" on pages and "Cancel" in dialogs and sheets
// (closing them gives no result), unless a screen gives its own.
Item {
    id: root
    property string backTooltip: LocaleChanger.localizations.back
    property string closeTooltip: LocaleChanger.localizations.cancel
    // Found from the nearest RouteScope when the button is created; a screen may also set it.
    property KitRoute route: null

    readonly property bool shown: route !== null && route.canPop

    Component.onCompleted: if (route === null) route = RouteScope.nearest(root)

    implicitWidth: shown ? button.implicitWidth : 0
    implicitHeight: shown ? button.implicitHeight : 0

    AppButton {
        id: button
        anchors.centerIn: parent
        visible: root.shown
        type: AppButtonModel.Secondary
        size: AppButtonModel.Medium
        isSquare: true
        icon: root.route && root.route.isPage ? "arrow_back" : "close"
        tooltip: root.route && root.route.isPage ? root.backTooltip : root.closeTooltip
        onClicked: root.route.maybePop()
    }
}
