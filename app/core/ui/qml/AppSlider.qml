pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// A labelled slider with a badge showing its value rounded to a whole number. It keeps no value: pass `value`
// in and apply `moved(newValue)`, which comes while dragging or tapping along the track. Tab reaches it: the
// arrow keys move it a division, Page Up and Page Down ten, Home and End to its ends.
Column {
    id: root
    property string label
    property real value: 0
    property real min: 0
    property real max: 100
    property int divisions: 100
    signal moved(real value)

    readonly property var style: ThemeProvider.buttons["primary"]
    readonly property real thumbCenter: KitRules.sliderThumbCenter(value, min, max, track.width)

    spacing: 6

    activeFocusOnTab: true
    // Moves the value by `steps` divisions from the keyboard, within min and max.
    function step(steps: real): void {
        const next = Math.max(min, Math.min(max, value + steps * (max - min) / Math.max(1, divisions)))
        if (next !== value) moved(next)
    }
    Keys.onPressed: event => {
        const steps = event.key === Qt.Key_Left || event.key === Qt.Key_Down ? -1
                    : event.key === Qt.Key_Right || event.key === Qt.Key_Up ? 1
                    : event.key === Qt.Key_PageDown ? -10 : event.key === Qt.Key_PageUp ? 10
                    : event.key === Qt.Key_Home ? -Infinity : event.key === Qt.Key_End ? Infinity : 0
        if (steps === 0) return
        event.accepted = true
        root.step(steps)
    }

    Item {
        width: root.width
        height: Math.max(labelText.implicitHeight, badge.height)
        AppText {
            id: labelText
            role: TextRole.ControlLabel
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
        }
        Item {
            id: badge
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: pill.width
            height: pill.height + 2
            Rectangle { y: 2; width: pill.width; height: pill.height; radius: height / 2; color: root.style.shadow }
            Rectangle {
                id: pill
                width: badgeText.implicitWidth + 20
                height: badgeText.implicitHeight + 8
                radius: height / 2
                color: root.style.background
                AppText {
                    id: badgeText
                    role: TextRole.Badge
                    anchors.centerIn: parent
                    text: KitRules.sliderBadgeText(root.value)
                    color: root.style.foreground
                }
            }
        }
    }
    Item {
        width: root.width
        height: 31
        // The track spans the whole width; the thumb's centre runs from edge to edge.
        Rectangle {
            id: track
            width: parent.width
            height: 10
            y: (parent.height - height) / 2
            radius: 5
            color: ThemeProvider.colorScheme.dark ? "#FF1C1C1C" : "#FFE2E1E1"
            Rectangle {
                width: root.thumbCenter
                height: parent.height
                radius: 5
                color: root.style.background
            }
        }
        // The thumb: a 28 px rounded square over its shadow 3 px lower.
        Item {
            x: root.thumbCenter - 14
            y: (parent.height - 31) / 2
            width: 28
            height: 31
            Rectangle { y: 3; width: 28; height: 28; radius: 10; color: root.style.shadow }
            Rectangle {
                width: 28
                height: 28
                radius: 10
                color: root.style.background
                AppFocusRing {
                    shown: root.activeFocus
                    cornerRadius: 10
                }
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            preventStealing: true
            function report(x: real): void { root.moved(KitRules.sliderValueAt(x, root.min, root.max, root.divisions, track.width)) }
            onPressed: (mouse) => report(mouse.x)
            onPositionChanged: (mouse) => { if (pressed) report(mouse.x) }
        }
    }
    Accessible.role: Accessible.Slider
    Accessible.name: label
}
