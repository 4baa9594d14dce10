pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// The preview menu's backdrop: `source` blurred with a strength that eases out from 0 to `sigma`, under black at
// 50 % that is there from the first frame.
Item {
    id: root
    property Item source: null
    property real sigma: 18
    property int duration: 300
    property real currentSigma: 0

    NumberAnimation on currentSigma {
        from: 0
        to: root.sigma
        duration: root.duration
        easing.type: Easing.OutQuad
    }
    AppBackdropBlur {
        anchors.fill: parent
        source: root.source
        sigma: root.currentSigma
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 128 / 255)
    }
}
