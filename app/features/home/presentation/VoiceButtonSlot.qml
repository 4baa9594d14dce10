pragma ComponentBehavior: Bound
import QtQuick
import Vellora

// Where the dictation button goes: the real one once the module has it, until then a round stand-in that names it.
AppSlot {
    id: slot
    property real size: 64
    property url source

    width: item ? (item as Item).width : size
    height: size
    fillHeight: true
    sourceComponent: String(slot.source) !== "" ? real : standIn

    Component {
        id: real
        Loader { Component.onCompleted: setSource(slot.source, { size: slot.size }) }
    }
    Component {
        id: standIn
        Rectangle {
            width: slot.size
            height: slot.size
            radius: slot.size / 2
            color: ThemeProvider.foreground
            ShellIcon { anchors.centerIn: parent; name: "mic"; size: slot.size * 0.45; color: ThemeProvider.background }
            Accessible.role: Accessible.Button
            Accessible.name: "AiVoiceButton"
        }
    }
}
