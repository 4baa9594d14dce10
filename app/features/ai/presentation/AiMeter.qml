pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A 0..100 score of a model: the label, a bar with a knob at the value and the number. Assistive technology
// reads it as one element, "label" with the value "N / 100".
Row {
    id: meter
    property string label
    property int value: 0
    property color color: "#FF6CC497"

    spacing: 10
    Accessible.role: Accessible.ProgressBar
    Accessible.name: label
    Accessible.description: value + " / 100"

    AppText {
        width: 76
        anchors.verticalCenter: parent.verticalCenter
        role: TextRole.Caption
        tone: TextTone.Secondary
        font.pixelSize: 12
        elide: Text.ElideRight
        text: meter.label
        Accessible.ignored: true
    }
    Item {
        id: bar
        objectName: "meterBar"
        width: Math.max(0, meter.width - 76 - 26 - 2 * meter.spacing)
        height: 16
        anchors.verticalCenter: parent.verticalCenter
        Accessible.ignored: true
        readonly property real fillWidth: meter.value * width / 100
        Rectangle {
            y: 5
            width: bar.width
            height: 6
            radius: 3
            color: ThemeProvider.surfaceVariant
        }
        Rectangle {
            y: 5
            width: bar.fillWidth
            height: 6
            radius: 3
            color: meter.color
        }
        Rectangle {
            objectName: "meterKnob"
            x: Math.max(0, Math.min(bar.width - 16, bar.fillWidth - 8))
            width: 16
            height: 16
            radius: 8
            color: "#FFFFFFFF"
            border.width: 2
            border.color: meter.color
        }
    }
    AppText {
        width: 26
        anchors.verticalCenter: parent.verticalCenter
        role: TextRole.Caption
        font.pixelSize: 12
        horizontalAlignment: Text.AlignRight
        text: String(meter.value)
        Accessible.ignored: true
    }
}
