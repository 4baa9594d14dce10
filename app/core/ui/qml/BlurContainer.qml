pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A frosted container (the mobile navigation bar): a rounded box over a blurred view of `backdrop`, with a thin
// border. With an `onTapped` handler it takes taps and emits `tapped`; without one, taps reach what lies below.
Item {
    id: root
    default property alias content: inner.data
    signal tapped()
    property real padding: 8
    property real margin: 0
    property color color: Qt.rgba(1, 1, 1, 0.6)
    property color borderColor: ThemeProvider.surfaceVariant
    property real radius: 18
    property real blurSigma: 20
    // What lies behind the container and shows blurred through it.
    property Item backdrop: null

    // Read once the container is completed: a handler given later takes no taps.
    QtObject {
        id: handlers
        property bool tapped: false
    }
    Component.onCompleted: handlers.tapped = KitSignals.hasHandler(root, "tapped")

    implicitWidth: inner.childrenRect.width + 2 * (padding + margin)
    implicitHeight: inner.childrenRect.height + 2 * (padding + margin)

    AppRoundedClip {
        id: frame
        anchors.fill: parent
        anchors.margins: root.margin
        radius: root.radius
        AppBackdropBlur {
            anchors.fill: parent
            source: root.backdrop
            sigma: root.blurSigma
        }
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: root.color
            border.width: 1
            border.color: root.borderColor
            Behavior on color { ColorAnimation { duration: 300 } }
            Behavior on border.color { ColorAnimation { duration: 300 } }
        }
        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: root.padding
        }
        MouseArea {
            anchors.fill: parent
            z: -1
            enabled: handlers.tapped
            onClicked: root.tapped()
        }
    }
}
